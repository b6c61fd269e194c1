# Makes try/, the learner's own folder of input files, from the sample files in
# examples/, unless it is there already: then it is left as it is, with every
# change the learner made to it.  Delete try/ to start again from the samples.
#   cmake -D EXAMPLES=<examples folder> -D TRY=<try folder> -P try.cmake
if(NOT EXISTS "${TRY}")
  file(GLOB samples "${EXAMPLES}/*")
  file(COPY ${samples} DESTINATION "${TRY}")
  message(STATUS "Made ${TRY} from the sample files in ${EXAMPLES}")
endif()

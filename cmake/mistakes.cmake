# The classic mistakes of mistakes/: each NAME.cpp there is a reader written
# with one mistake in it (and any helper that the mistake changes, under a
# name of its own), and builds as src/main.cpp with that reader's definition
# replaced by the file; NAME.json beside it holds the page's cases of it.
#
# A definition, in src/main.cpp and in a mistake's file alike, is its comment
# block, which starts the file or follows an empty line and whose first line
# starts with "// NAME: ", down to the first line that is exactly "}".  The
# reader that a mistake replaces is the one definition of its file whose name
# src/main.cpp defines too.  This pattern, not the program's index, finds
# them: the plain mistakes build without zelvanor-rewrite and libclang, and
# the reader is needed at configure time (CONTRIBUTING.md, The classic
# mistakes).
#
# Run as a script, this file makes one such source:
#
#   cmake -D SOURCE=src/main.cpp -D MISTAKE=mistakes/NAME.cpp -D OUTPUT=FILE -P cmake/mistakes.cmake
#
# Included, it gives the build that step:
#
#   ZELVANOR_MISTAKE_NAMES
#       the mistakes' names, the files of mistakes/ without .cpp
#   zelvanor_mistake_source(<variable> <name> [SOURCE <file>] [DIRECTORY <folder>])
#       adds the build step that writes <folder>/<name>.cpp (by default in
#       mistake_sources/ of the current build folder) from SOURCE (by default
#       src/main.cpp) with mistakes/<name>.cpp in place of its reader, and sets
#       <variable> to that file's path.  It runs again when SOURCE, the
#       mistake or this file changes.
#   zelvanor_mistake_reader(<variable> <name>)
#       sets <variable> to the name of the reader that mistakes/<name>.cpp
#       replaces in src/main.cpp, at configure time

cmake_policy(VERSION 3.25)

# The names of the definitions in text, in their order.
function(zelvanor_definitions variable text)
  string(REGEX MATCHALL "\n\n// [A-Za-z_][A-Za-z0-9_]*: " starts "\n\n${text}")
  set(names "")
  foreach(start IN LISTS starts)
    string(REGEX REPLACE "^\n\n// ([A-Za-z0-9_]+): $" "\\1" name "${start}")
    list(APPEND names ${name})
  endforeach()
  set(${variable} ${names} PARENT_SCOPE)
endfunction()

# The one definition of mistake (the text of a mistake's file) that source
# (the text of src/main.cpp) defines too; what, the mistake's file name, for
# the message when there is not exactly one.
function(zelvanor_replaced variable source mistake what)
  zelvanor_definitions(ours "${source}")
  zelvanor_definitions(theirs "${mistake}")
  set(replaced "")
  foreach(name IN LISTS theirs)
    if(name IN_LIST ours)
      list(APPEND replaced ${name})
    endif()
  endforeach()
  list(LENGTH replaced count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "${what} must define exactly one of the definitions of src/main.cpp, "
      "each from a comment that starts with its name and \": \"; it defines \"${replaced}\"")
  endif()
  set(${variable} ${replaced} PARENT_SCOPE)
endfunction()

# source with the definition of reader replaced by mistake.
function(zelvanor_substituted variable source mistake reader)
  string(FIND "${source}" "\n\n// ${reader}: " start)
  math(EXPR start "${start} + 2")
  string(SUBSTRING "${source}" ${start} -1 rest)
  string(FIND "${rest}" "\n}\n" length)
  if(length LESS 0)
    message(FATAL_ERROR "the definition of ${reader} has no line \"}\" that ends it")
  endif()
  math(EXPR length "${length} + 3")
  string(SUBSTRING "${source}" 0 ${start} before)
  string(SUBSTRING "${rest}" ${length} -1 after)
  string(STRIP "${mistake}" mistake)
  set(${variable} "${before}${mistake}\n${after}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  foreach(name SOURCE MISTAKE OUTPUT)
    if(NOT DEFINED ${name})
      message(FATAL_ERROR "usage: cmake -D SOURCE=src/main.cpp -D MISTAKE=mistakes/NAME.cpp -D OUTPUT=FILE -P ${CMAKE_SCRIPT_MODE_FILE}")
    endif()
  endforeach()
  file(READ ${SOURCE} source)
  file(READ ${MISTAKE} mistake)
  zelvanor_replaced(reader "${source}" "${mistake}" ${MISTAKE})
  zelvanor_substituted(text "${source}" "${mistake}" ${reader})
  file(WRITE ${OUTPUT} "${text}")
  return()
endif()

get_filename_component(ZELVANOR_MISTAKES_FOLDER ${CMAKE_CURRENT_LIST_DIR}/../mistakes ABSOLUTE)
file(GLOB mistake_files CONFIGURE_DEPENDS ${ZELVANOR_MISTAKES_FOLDER}/*.cpp)
set(ZELVANOR_MISTAKE_NAMES "")
foreach(file IN LISTS mistake_files)
  get_filename_component(name ${file} NAME_WE)
  list(APPEND ZELVANOR_MISTAKE_NAMES ${name})
endforeach()
unset(mistake_files)

function(zelvanor_mistake_source variable name)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "SOURCE;DIRECTORY" "")
  if(NOT arg_SOURCE)
    set(arg_SOURCE ${PROJECT_SOURCE_DIR}/src/main.cpp)
  endif()
  if(NOT arg_DIRECTORY)
    set(arg_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/mistake_sources)
  endif()
  set(mistake ${ZELVANOR_MISTAKES_FOLDER}/${name}.cpp)
  set(output ${arg_DIRECTORY}/${name}.cpp)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -D SOURCE=${arg_SOURCE} -D MISTAKE=${mistake} -D OUTPUT=${output}
      -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    DEPENDS ${arg_SOURCE} ${mistake} ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    COMMENT "Making ${name}.cpp: src/main.cpp with the mistake in place of its reader"
    VERBATIM)
  set(${variable} ${output} PARENT_SCOPE)
endfunction()

function(zelvanor_mistake_reader variable name)
  file(READ ${PROJECT_SOURCE_DIR}/src/main.cpp source)
  file(READ ${ZELVANOR_MISTAKES_FOLDER}/${name}.cpp mistake)
  zelvanor_replaced(reader "${source}" "${mistake}" mistakes/${name}.cpp)
  set(${variable} ${reader} PARENT_SCOPE)
endfunction()

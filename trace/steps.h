// steps.h: the recorder of zelvanor-steps, the traced build of src/main.cpp.
//
// rewrite.cpp makes a copy of src/main.cpp that includes this header, opens a
// Reader at the start of each reader and turns each read expression into a
// call of extract() or getline() below: STREAM >> TARGET becomes
// extract(LINE, STREAM, TARGET), std::getline(STREAM, TARGET) becomes
// getline(LINE, STREAM, TARGET), its delimiter kept where it has one.  They
// run the read and hand its stream back, so that the program's conditions
// test what they tested before; a chain of >> becomes a chain of calls.
//
// When the environment variable ZELVANOR_STEPS names a file, each read of a
// reader, the helpers it calls included, becomes one JSON line there:
//
//   {"reader":"getArrayFromFile","line":176,"read":">>","stream":"file",
//    "from":7,"to":8,"stored":"","good":false,"eof":true,"fail":true,"bad":false}
//
// (on one line).  from and to are byte offsets in the reader's file.  A string
// stream over the line of the reader's latest getline on its file (that line,
// or that line less the CR before its line feed) is "stream":"string", its
// positions mapped to where the line stands in the file; a string stream over
// any other text is "stream":"text", its positions in that text alone.  stored
// is the target after the read: a string's bytes in base64, a number as a
// number.
// Reads outside a reader (the closing pause) are not recorded.
//
// Where a stream stands is asked with rdbuf()->pubseekoff(0, cur, in), which
// changes no state bit.  tellg() must not be used: on a stream at its end its
// sentry sets the fail bit, and the program would then read differently.
// Nothing here throws, and nothing allocates once the file is open, so that
// memory that runs out ends the traced run where it ends the program's.
// steps.cpp holds all but the template that wraps a read, so that the reads'
// many instantiations share one writer.

#pragma once

#include <istream>
#include <string>

namespace zelvanor_steps {

// Reader: marks the reads of one call of a reader as its own; the first one
// opens the steps file
struct Reader {
    explicit Reader(const char* name);
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
};

// recording: whether a reader is running and its reads go into a steps file
bool recording();

// position: where in stands, asked without touching its state
long long position(std::istream& in);

// write: the step of a read from in between the positions from and to, by its kind (">>" or
// "getline"), that left stored in its target
void write(int line, const char* kind, std::istream& in, long long from, long long to, const std::string& stored);
void write(int line, const char* kind, std::istream& in, long long from, long long to, long long stored);

// record: runs read, a read from in into target, and writes its step
template <class Target, class Read>
std::istream& record(int line, const char* kind, std::istream& in, const Target& target, Read read)
{
    if (!recording())
        return read();
    long long from = position(in);
    std::istream& result = read();
    write(line, kind, in, from, position(in), target);
    return result;
}

// extract: in >> target, recorded; target is a std::string or a whole number
template <class Target>
std::istream& extract(int line, std::istream& in, Target& target)
{
    return record(line, ">>", in, target, [&]() -> std::istream& { return in >> target; });
}

// extract: the same, from a stream made for this read alone (std::istringstream(text) >> n)
template <class Target>
std::istream& extract(int line, std::istream&& in, Target& target)
{
    return extract(line, in, target);
}

// getline: std::getline(in, target, delimiter), recorded
inline std::istream& getline(int line, std::istream& in, std::string& target, char delimiter = '\n')
{
    return record(line, "getline", in, target, [&]() -> std::istream& { return std::getline(in, target, delimiter); });
}

// getline: the same, from a stream made for this read alone
inline std::istream& getline(int line, std::istream&& in, std::string& target, char delimiter = '\n')
{
    return getline(line, in, target, delimiter);
}

}  // namespace zelvanor_steps

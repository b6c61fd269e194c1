// steps.h: the recorder of zelvanor-steps, the traced build of src/main.cpp.
//
// rewrite.cpp makes a copy of src/main.cpp that includes this header, opens a
// Reader at the start of each reader and wraps each read expression (every
// >> and std::getline) in extract() or getline() below, which take the
// read's line in src/main.cpp, the stream, the read's target and the read
// itself as a lambda.  They run the read and hand its stream back, so that
// the program's conditions test what they tested before.
//
// When the environment variable ZELVANOR_STEPS names a file, each read of a
// reader, the helpers it calls included, becomes one JSON line there:
//
//   {"reader":"getArrayFromFile","line":176,"read":">>","stream":"file",
//    "from":7,"to":8,"stored":"","good":false,"eof":true,"fail":true,"bad":false}
//
// (on one line).  from and to are byte offsets in the reader's file; a string
// stream's positions are mapped to where its text stands in the file: its
// text is the line of the reader's latest getline on its file.  stored is the
// target after the read: a string's bytes in base64, a number as a number.
// Reads outside a reader (the closing pause) are not recorded.
//
// Where a stream stands is asked with rdbuf()->pubseekoff(0, cur, in), which
// changes no state bit.  tellg() must not be used: on a stream at its end its
// sentry sets the fail bit, and the program would then read differently.
// Nothing here throws, and nothing allocates once the file is open, so that
// memory that runs out ends the traced run where it ends the program's.

#pragma once

#include <cstdio>
#include <cstdlib>
#include <ios>
#include <istream>
#include <sstream>
#include <string>

namespace zelvanor_steps {

// Log: where the steps go, and what the current reader has read so far
struct Log {
    std::FILE* file = nullptr;  // the steps file, or none
    bool opened = false;        // ZELVANOR_STEPS has been looked at
    const char* reader = nullptr;  // the reader running now, or none
    long long lineStart = 0;    // where the text of its latest getline on its file starts
};

inline Log& log()
{
    static Log steps;
    return steps;
}

// Reader: marks the reads of one call of a reader as its own
struct Reader {
    explicit Reader(const char* name)
    {
        Log& steps = log();
        if (!steps.opened) {
            steps.opened = true;
            const char* path = std::getenv("ZELVANOR_STEPS");
            if (path != nullptr && *path != '\0')
                steps.file = std::fopen(path, "wb");
        }
        steps.reader = name;
        steps.lineStart = 0;
    }
    ~Reader() { log().reader = nullptr; }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
};

// position: where in stands, asked without touching its state
inline long long position(std::istream& in)
{
    return static_cast<long long>(in.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in));
}

// isString: whether in reads from a string rather than from the reader's file
inline bool isString(std::istream& in)
{
    return dynamic_cast<std::stringbuf*>(in.rdbuf()) != nullptr;
}

// writeBase64: bytes as base64 with padding, straight into file
inline void writeBase64(std::FILE* file, const std::string& bytes)
{
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        unsigned long v = static_cast<unsigned char>(bytes[i]) << 16 |
                          static_cast<unsigned char>(bytes[i + 1]) << 8 |
                          static_cast<unsigned char>(bytes[i + 2]);
        char four[4] = {digits[v >> 18 & 63], digits[v >> 12 & 63], digits[v >> 6 & 63], digits[v & 63]};
        std::fwrite(four, 1, 4, file);
    }
    if (i < bytes.size()) {
        unsigned long v = static_cast<unsigned long>(static_cast<unsigned char>(bytes[i])) << 16;
        if (i + 1 < bytes.size())
            v |= static_cast<unsigned long>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        char four[4] = {digits[v >> 18 & 63], digits[v >> 12 & 63],
                        i + 1 < bytes.size() ? digits[v >> 6 & 63] : '=', '='};
        std::fwrite(four, 1, 4, file);
    }
}

inline void writeStored(std::FILE* file, const std::string& stored)
{
    std::fputc('"', file);
    writeBase64(file, stored);
    std::fputc('"', file);
}

inline void writeStored(std::FILE* file, int stored)
{
    std::fprintf(file, "%d", stored);
}

inline const char* boolean(bool bit)
{
    return bit ? "true" : "false";
}

// record: runs read, a read from in into target, and writes its step
template <class Target, class Read>
std::istream& record(int line, const char* kind, std::istream& in, const Target& target, Read read)
{
    Log& steps = log();
    if (steps.file == nullptr || steps.reader == nullptr)
        return read();
    bool string = isString(in);
    long long base = string ? steps.lineStart : 0;
    long long from = position(in);
    std::istream& result = read();
    long long to = position(in);
    if (!string && kind[0] == 'g')
        steps.lineStart = from;
    std::fprintf(steps.file, "{\"reader\":\"%s\",\"line\":%d,\"read\":\"%s\",\"stream\":\"%s\",\"from\":%lld,\"to\":%lld,\"stored\":",
                 steps.reader, line, kind, string ? "string" : "file", base + from, base + to);
    writeStored(steps.file, target);
    std::ios::iostate state = in.rdstate();
    std::fprintf(steps.file, ",\"good\":%s,\"eof\":%s,\"fail\":%s,\"bad\":%s}\n", boolean(state == std::ios::goodbit),
                 boolean((state & std::ios::eofbit) != 0), boolean((state & std::ios::failbit) != 0),
                 boolean((state & std::ios::badbit) != 0));
    return result;
}

// extract: in >> target, recorded
template <class Target, class Read>
std::istream& extract(int line, std::istream& in, const Target& target, Read read)
{
    return record(line, ">>", in, target, read);
}

// getline: std::getline(in, target), recorded
template <class Read>
std::istream& getline(int line, std::istream& in, const std::string& target, Read read)
{
    return record(line, "getline", in, target, read);
}

}  // namespace zelvanor_steps

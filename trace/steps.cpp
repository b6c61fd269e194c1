// steps.cpp: the recorder's state and its writer, for zelvanor-steps (see steps.h).

#include "steps.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <ios>
#include <sstream>

namespace zelvanor_steps {

namespace {

// Log: where the steps go, and what the current reader has read so far
struct Log {
    std::FILE* file = nullptr;     // the steps file, or none
    bool opened = false;           // ZELVANOR_STEPS has been looked at
    const char* reader = nullptr;  // the reader running now, or none
    long long lineStart = 0;       // where the text of its latest getline on its file starts
};

Log& log()
{
    static Log steps;
    return steps;
}

// Line: one step's JSON line, put together in a buffer of its own and written in pieces of
// at most its size, so that a step costs no formatting by printf and no allocation
class Line {
public:
    explicit Line(std::FILE* file) : file_(file) {}
    ~Line() { flush(); }
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;

    Line& operator<<(const char* text)
    {
        while (*text != '\0')
            put(*text++);
        return *this;
    }

    Line& operator<<(long long number)
    {
        char digits[24];
        int n = 0;
        unsigned long long magnitude = number < 0 ? 0 - static_cast<unsigned long long>(number)
                                                  : static_cast<unsigned long long>(number);
        do {
            digits[n++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (number < 0)
            put('-');
        while (n > 0)
            put(digits[--n]);
        return *this;
    }

    Line& operator<<(bool bit) { return *this << (bit ? "true" : "false"); }

    // stored: a string's bytes, as base64 with padding between quotes; a number as it is
    Line& stored(const std::string& bytes)
    {
        static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        put('"');
        for (std::size_t i = 0; i < bytes.size(); i += 3) {
            std::size_t left = bytes.size() - i;
            unsigned long v = static_cast<unsigned long>(static_cast<unsigned char>(bytes[i])) << 16;
            if (left > 1)
                v |= static_cast<unsigned long>(static_cast<unsigned char>(bytes[i + 1])) << 8;
            if (left > 2)
                v |= static_cast<unsigned char>(bytes[i + 2]);
            put(digits[v >> 18 & 63]);
            put(digits[v >> 12 & 63]);
            put(left > 1 ? digits[v >> 6 & 63] : '=');
            put(left > 2 ? digits[v & 63] : '=');
        }
        put('"');
        return *this;
    }

    Line& stored(long long number) { return *this << number; }

private:
    void put(char c)
    {
        if (used_ == sizeof buffer_)
            flush();
        buffer_[used_++] = c;
    }

    void flush()
    {
        std::fwrite(buffer_, 1, used_, file_);
        used_ = 0;
    }

    std::FILE* file_;
    char buffer_[512];
    std::size_t used_ = 0;
};

// begin: starts the line of a step; a string stream's positions are mapped to the file
void begin(Line& json, int line, const char* kind, std::istream& in, long long from, long long to)
{
    Log& steps = log();
    bool string = dynamic_cast<std::stringbuf*>(in.rdbuf()) != nullptr;
    long long base = string ? steps.lineStart : 0;
    if (!string && kind[0] == 'g')
        steps.lineStart = from;
    json << "{\"reader\":\"" << steps.reader << "\",\"line\":" << static_cast<long long>(line) << ",\"read\":\""
         << kind << "\",\"stream\":\"" << (string ? "string" : "file") << "\",\"from\":" << base + from
         << ",\"to\":" << base + to << ",\"stored\":";
}

// end: ends the line of a step with the stream's state bits
void end(Line& json, std::istream& in)
{
    std::ios::iostate state = in.rdstate();
    json << ",\"good\":" << (state == std::ios::goodbit) << ",\"eof\":" << ((state & std::ios::eofbit) != 0)
         << ",\"fail\":" << ((state & std::ios::failbit) != 0) << ",\"bad\":" << ((state & std::ios::badbit) != 0)
         << "}\n";
}

}  // namespace

Reader::Reader(const char* name)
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

Reader::~Reader()
{
    log().reader = nullptr;
}

bool recording()
{
    return log().file != nullptr && log().reader != nullptr;
}

long long position(std::istream& in)
{
    // A file that could not be opened has no position (-1): its reads stand at its start
    long long at = static_cast<long long>(in.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in));
    return at < 0 ? 0 : at;
}

void write(int line, const char* kind, std::istream& in, long long from, long long to, const std::string& stored)
{
    Line json(log().file);
    begin(json, line, kind, in, from, to);
    json.stored(stored);
    end(json, in);
}

void write(int line, const char* kind, std::istream& in, long long from, long long to, long long stored)
{
    Line json(log().file);
    begin(json, line, kind, in, from, to);
    json.stored(stored);
    end(json, in);
}

}  // namespace zelvanor_steps

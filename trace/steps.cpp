// steps.cpp: the recorder's state and its writer, for zelvanor-steps (see steps.h).

#include "steps.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ios>
#include <sstream>

namespace zelvanor_steps {

namespace {

// Fingerprint: a text's length and FNV-1a hash, which tell one text from another without a
// copy of either (two texts of one length and one hash are taken for the same)
struct Fingerprint {
    std::size_t length;
    std::uint64_t hash;

    bool operator==(const Fingerprint& other) const { return length == other.length && hash == other.hash; }
};

// fingerprint: the fingerprint of the bytes from begin to end
Fingerprint fingerprint(const char* begin, const char* end)
{
    std::uint64_t hash = 14695981039346656037u;
    for (const char* c = begin; c != end; ++c)
        hash = (hash ^ static_cast<unsigned char>(*c)) * 1099511628211u;
    return {static_cast<std::size_t>(end - begin), hash};
}

// Text: the text of a string stream, read where its buffer holds it (str() would copy it);
// eback() and egptr() are protected, so they are reached through a class derived from the buffer
struct Text : std::stringbuf {
    static Fingerprint of(const std::stringbuf& buffer)
    {
        return fingerprint((buffer.*&Text::eback)(), (buffer.*&Text::egptr)());
    }
};

// Log: where the steps go, and what the current reader has read so far
struct Log {
    std::FILE* file = nullptr;     // the steps file, or none
    bool opened = false;           // ZELVANOR_STEPS has been looked at
    const char* reader = nullptr;  // the reader running now, or none
    long long lineStart = -1;      // where the latest line of its file starts (-1: no line yet)
    Fingerprint line{};            // that line as its getline took it
    Fingerprint lineLessCr{};      // and less the CR before its line feed, as readLine hands it on
    const std::stringbuf* text = nullptr;  // the string stream whose text was looked at last
    bool textIsLine = false;               // and whether that text is the latest line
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

// Stream: a step's stream, by its kind, and what its positions add up to in the file
struct Stream {
    const char* kind;
    long long base;
};

// streamOf: the stream of a read that started at from: the file; a string stream over the
// file's latest line, whose positions count from where that line starts; or a string stream
// over any other text, whose positions are its own.  A string stream's text is looked at again
// whenever a read starts at its beginning (as the first read of each new text does), and after
// each line of the file
Stream streamOf(std::istream& in, long long from)
{
    const auto* text = dynamic_cast<const std::stringbuf*>(in.rdbuf());
    if (text == nullptr)
        return {"file", 0};
    Log& steps = log();
    if (from == 0 || steps.text != text) {
        steps.text = text;
        Fingerprint f = Text::of(*text);
        steps.textIsLine = steps.lineStart >= 0 && (f == steps.line || f == steps.lineLessCr);
    }
    return steps.textIsLine ? Stream{"string", steps.lineStart} : Stream{"text", 0};
}

// takeLine: notes the line a getline took from the file at from, the bytes from begin to end
void takeLine(long long from, const char* begin, const char* end)
{
    Log& steps = log();
    steps.lineStart = from;
    steps.line = fingerprint(begin, end);
    steps.lineLessCr = begin != end && end[-1] == '\r' ? fingerprint(begin, end - 1) : steps.line;
    steps.text = nullptr;
}

// begin: starts the line of a step, its positions in the file where its stream has them there
Stream begin(Line& json, int line, const char* kind, std::istream& in, long long from, long long to)
{
    Stream stream = streamOf(in, from);
    json << "{\"reader\":\"" << log().reader << "\",\"line\":" << static_cast<long long>(line) << ",\"read\":\""
         << kind << "\",\"stream\":\"" << stream.kind << "\",\"from\":" << stream.base + from
         << ",\"to\":" << stream.base + to << ",\"stored\":";
    return stream;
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
    steps.lineStart = -1;
    steps.text = nullptr;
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
    Stream stream = begin(json, line, kind, in, from, to);
    json.stored(stored);
    end(json, in);
    // A getline that failed took no line: its target may still hold an earlier one
    if (std::strcmp(kind, "getline") == 0 && std::strcmp(stream.kind, "file") == 0) {
        const char* bytes = stored.data();
        takeLine(from, bytes, in.fail() ? bytes : bytes + stored.size());
    }
}

void write(int line, const char* kind, std::istream& in, long long from, long long to, long long stored)
{
    Line json(log().file);
    begin(json, line, kind, in, from, to);
    json.stored(stored);
    end(json, in);
}

}  // namespace zelvanor_steps

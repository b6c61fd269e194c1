#pragma once

// The steps that zelvanor-steps writes (one JSON object a line, one a read, into
// the file ZELVANOR_STEPS names), read back, and checked against the bytes of
// the files that were read and against what the run printed:
// - a stream's positions chain from one read to the next; every string stream
//   of the program reads the line of its reader's latest getline on the file
//   (recorded as "string", never as "text", a string stream over other text),
//   so its first read starts where that line does;
// - a >> into a string skips only whitespace and stores a maximal run of other
//   bytes; a >> into a number skips whitespace and takes a sign and digits;
//   a getline stores the bytes up to its line feed;
// - eof is set exactly where a read reached the end of its text, fail exactly
//   where a read stored nothing, good exactly where neither (nor bad) is;
// - the words stored are the words printed, in order;
// - a read from a stream that an earlier read left failed takes nothing and
//   keeps the stream's bits (a string stream given new text without clear());
//   a read from a file that could not be opened takes nothing and fails.

#include <cstddef>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

struct Step {
    std::string reader;
    int line = 0;
    std::string read;    // ">>" or "getline"
    std::string stream;  // "file", "string" (over the file's latest line) or "text" (over other text)
    long long from = 0;
    long long to = 0;
    bool number = false;  // stored is a number, in value
    std::string stored;   // a string's bytes
    long long value = 0;
    bool good = false, eof = false, fail = false, bad = false;
};

inline std::string fromBase64(const std::string& text)
{
    static const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes;
    unsigned long bits = 0;
    int count = 0;
    for (char c : text) {
        if (c == '=')
            break;
        std::size_t d = digits.find(c);
        if (d == std::string::npos) {
            ADD_FAILURE() << "not base64: " << text;
            return bytes;
        }
        bits = bits << 6 | d;
        count += 6;
        if (count >= 8) {
            count -= 8;
            bytes += static_cast<char>(bits >> count & 255);
        }
    }
    if (text.size() % 4 != 0)
        ADD_FAILURE() << "base64 without its padding: " << text;
    return bytes;
}

// One line of the steps file; its fields in the order zelvanor-steps writes them.
inline std::optional<Step> parseStep(const std::string& line)
{
    Step s;
    std::size_t at = 0;
    auto expect = [&](const std::string& text) {
        if (line.compare(at, text.size(), text) != 0)
            return false;
        at += text.size();
        return true;
    };
    auto string = [&](std::string& out) {
        if (!expect("\""))
            return false;
        std::size_t end = line.find('"', at);
        if (end == std::string::npos)
            return false;
        out = line.substr(at, end - at);
        at = end + 1;
        return true;
    };
    auto number = [&](long long& out) {
        std::size_t used = 0;
        try {
            out = std::stoll(line.substr(at), &used);
        } catch (...) {
            return false;
        }
        at += used;
        return true;
    };
    auto boolean = [&](bool& out) {
        out = line.compare(at, 4, "true") == 0;
        return expect(out ? "true" : "false");
    };
    long long lineNumber = 0;
    std::string stored;
    bool ok = expect("{\"reader\":") && string(s.reader) && expect(",\"line\":") && number(lineNumber) &&
              expect(",\"read\":") && string(s.read) && expect(",\"stream\":") && string(s.stream) &&
              expect(",\"from\":") && number(s.from) && expect(",\"to\":") && number(s.to) &&
              expect(",\"stored\":");
    if (ok && line.compare(at, 1, "\"") == 0) {
        ok = string(stored);
        s.stored = fromBase64(stored);
    } else if (ok) {
        s.number = true;
        ok = number(s.value);
    }
    ok = ok && expect(",\"good\":") && boolean(s.good) && expect(",\"eof\":") && boolean(s.eof) &&
         expect(",\"fail\":") && boolean(s.fail) && expect(",\"bad\":") && boolean(s.bad) && expect("}") &&
         at == line.size();
    s.line = static_cast<int>(lineNumber);
    if (!ok || (s.read != ">>" && s.read != "getline") || (s.stream != "file" && s.stream != "string" && s.stream != "text"))
        return std::nullopt;
    return s;
}

inline std::vector<Step> parseSteps(const std::string& text)
{
    std::vector<Step> steps;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::optional<Step> s = parseStep(line);
        if (!s) {
            ADD_FAILURE() << "not a step: " << line;
            continue;
        }
        steps.push_back(*s);
    }
    if (!text.empty() && text.back() != '\n')
        ADD_FAILURE() << "the steps file does not end with a line end";
    return steps;
}

inline bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// One reader's part of a run: its name, its file's bytes (none: no file), what
// it printed after its heading and wrote on standard error, and its exit status.
// A reader that drops no CR (a std::getline without the line-end rule) gives
// its string streams each line with its CR; one that hands back a line where
// a word belongs (a getline in place of >>) stores its words by getline.
struct ReaderRun {
    std::string name;
    std::optional<std::string> bytes;
    std::string printed;
    std::string err;
    int status = 0;
    bool dropsCr = true;
    bool linesAreWords = false;
};

// The words a reader's printed share shows: its list or grid cells, without
// the empty ones; reader is its place in the run (0: the single word).
inline std::vector<std::string> printedWords(std::size_t reader, const std::string& printed)
{
    std::vector<std::string> lines;
    std::istringstream in(printed);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::vector<std::string> words;
    if (reader == 0) {
        if (!lines.empty() && !lines[0].empty())
            words.push_back(lines[0]);
        return words;
    }
    std::size_t first = reader <= 2 ? 1 : 2;  // after the count, or the two counts
    for (std::size_t k = first; k < lines.size(); ++k)
        for (std::size_t at = 0; at < lines[k].size();) {
            std::size_t end = lines[k].find("; ", at);
            if (end == std::string::npos)
                break;
            if (end > at)
                words.push_back(lines[k].substr(at, end - at));
            at = end + 2;
        }
    return words;
}

// Checks one reader's steps against the bytes of its file.
inline void checkReaderSteps(std::size_t reader, const ReaderRun& run, const std::vector<Step>& steps)
{
    SCOPED_TRACE("steps of " + run.name);
    if (!run.bytes) {
        for (const Step& s : steps) {
            EXPECT_EQ(s.stream, "file") << "a string stream over a missing file";
            EXPECT_TRUE(s.fail && !s.eof && !s.good) << "a read of a missing file that did not just fail";
            EXPECT_EQ(s.from, 0);
            EXPECT_EQ(s.to, 0);
        }
        return;
    }
    const std::string& file = *run.bytes;
    const long long size = static_cast<long long>(file.size());
    long long fileAt = 0;        // where the file stream stands
    long long textBegin = 0, textEnd = 0, stringAt = -1;  // the string stream's text, and where it stands
    const Step* fileLast = nullptr;    // the latest read of the file stream
    const Step* stringLast = nullptr;  // and of a string stream
    std::vector<std::string> stored;
    for (std::size_t n = 0; n < steps.size(); ++n) {
        const Step& s = steps[n];
        SCOPED_TRACE("read " + std::to_string(n + 1) + " (line " + std::to_string(s.line) + ", " + s.read + " from " +
                     std::to_string(s.from) + " to " + std::to_string(s.to) + ")");
        EXPECT_EQ(s.good, !s.eof && !s.fail && !s.bad);
        EXPECT_FALSE(s.bad);
        long long end = size;
        const Step* last = nullptr;
        if (s.stream == "file") {
            EXPECT_EQ(s.from, fileAt) << "the file's positions don't chain";
            fileAt = s.to;
            last = fileLast;
            fileLast = &s;
        } else {
            ASSERT_EQ(s.stream, "string") << "a string stream over text that is not the file's latest line";
            ASSERT_GE(stringAt, 0) << "a string stream before any line was read";
            EXPECT_EQ(s.from, stringAt) << "the string's positions don't chain";
            stringAt = s.to;
            end = textEnd;
            last = stringLast;
            stringLast = &s;
        }
        ASSERT_LE(s.from, s.to);
        ASSERT_LE(s.to, end);
        // A stream that a read left failed reads nothing until it is cleared: a read after a
        // failed one that takes nothing and fails before the end keeps the bits it found
        if (s.fail && s.from == s.to && s.to < end && last != nullptr && last->fail) {
            EXPECT_EQ(s.eof, last->eof) << "a read of a failed stream changed its eof bit";
            continue;
        }
        const std::string taken = file.substr(static_cast<std::size_t>(s.from), static_cast<std::size_t>(s.to - s.from));
        std::size_t skipped = 0;
        if (s.read == "getline") {
            EXPECT_EQ(s.stream, "file");
            bool lineFeed = !taken.empty() && taken.back() == '\n';
            // (a getline that fails leaves its target as it was, or empty)
            if (!s.fail) {
                EXPECT_EQ(s.stored, lineFeed ? taken.substr(0, taken.size() - 1) : taken) << "a line is the bytes up to its line feed";
            }
            EXPECT_EQ(s.eof, !lineFeed) << "eof exactly where the line ran into the end";
            if (!lineFeed) {
                EXPECT_EQ(s.to, end) << "a line without a line feed ends with the file";
            } else {
                EXPECT_EQ(taken.find('\n'), taken.size() - 1) << "a line ends at its first line feed";
            }
            EXPECT_EQ(s.fail, s.from == end) << "fail exactly where no byte was left";
            // The string stream that follows reads this line, without the CR that
            // the line-end rule drops before a line feed.
            std::string line = s.stored;
            if (run.dropsCr && lineFeed && !line.empty() && line.back() == '\r')
                line.pop_back();
            if (run.linesAreWords && !s.fail && !line.empty())
                stored.push_back(line);
            textBegin = s.from;
            textEnd = s.from + static_cast<long long>(line.size());
            stringAt = textBegin;
            continue;
        }
        while (skipped < taken.size() && isSpace(taken[skipped]))
            ++skipped;
        const std::string rest = taken.substr(skipped);
        EXPECT_EQ(s.eof, s.to == end) << "eof exactly where the read reached the end";
        if (!s.number) {
            if (s.fail) {
                EXPECT_TRUE(rest.empty()) << "a word read failed where a word was left";
                EXPECT_EQ(s.to, end) << "a failed word read stops only at the end";
            } else {
                EXPECT_EQ(s.stored, rest) << "a word read stores what it took after the whitespace";
                EXPECT_FALSE(rest.empty()) << "a word read succeeded without a word";
                for (char c : rest)
                    EXPECT_FALSE(isSpace(c)) << "a word holds whitespace";
                if (s.to < end) {
                    EXPECT_TRUE(isSpace(file[static_cast<std::size_t>(s.to)])) << "a word read stopped inside a word";
                }
                stored.push_back(s.stored);
            }
        } else {
            std::size_t digits = rest.size() > 0 && (rest[0] == '+' || rest[0] == '-') ? 1 : 0;
            bool allDigits = rest.size() > digits;
            for (std::size_t k = digits; k < rest.size(); ++k)
                allDigits = allDigits && rest[k] >= '0' && rest[k] <= '9';
            if (!s.fail) {
                EXPECT_TRUE(allDigits) << "a number read took more than a sign and digits";
                EXPECT_EQ(s.value, std::stoll(rest)) << "a number read stored another number";
                if (s.to < end) {
                    char next = file[static_cast<std::size_t>(s.to)];
                    EXPECT_FALSE(next >= '0' && next <= '9') << "a number read stopped inside its digits";
                }
            } else if (allDigits) {
                long long value = rest.size() > 12 ? 1LL << 40 : std::stoll(rest);
                EXPECT_TRUE(value > 2147483647LL || value < -2147483648LL) << "a number read failed on a number that fits";
            }
        }
    }
    std::vector<std::string> printed = printedWords(reader, run.printed);
    if (run.status != 0)
        return;
    if (run.err.find("Tobb elem van") == std::string::npos) {
        EXPECT_EQ(printed, stored) << "the words stored are not the words printed";
    } else {
        std::size_t k = 0;
        for (const std::string& word : stored)
            if (k < printed.size() && printed[k] == word)
                ++k;
        EXPECT_EQ(k, printed.size()) << "the words printed are not among the words stored, in order";
    }
}

// Checks the steps of a whole run: the readers' reads in the order the readers
// ran, none from a reader that did not run, each reader's against its file.
inline void checkSteps(const std::vector<ReaderRun>& runs, const std::string& text)
{
    std::vector<Step> steps = parseSteps(text);
    std::size_t at = 0;
    for (std::size_t k = 0; k < runs.size(); ++k) {
        std::vector<Step> own;
        while (at < steps.size() && steps[at].reader == runs[k].name)
            own.push_back(steps[at++]);
        checkReaderSteps(k, runs[k], own);
        if (runs[k].status != 0)
            break;
    }
    EXPECT_EQ(at, steps.size()) << "a step of no reader, or out of the readers' order: "
                                << (at < steps.size() ? steps[at].reader : "");
}

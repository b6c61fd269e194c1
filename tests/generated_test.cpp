// Generated inputs with a known answer: each round draws the five input files
// from a seeded generator, together with what the program must print for them.
// The answer comes from how the files were built (which words, which counts,
// which layout), never from a second copy of the readers.
//
// The rounds are shared out between a few tests, which ctest runs side by side.
//
//   ZELVANOR_SEED    the first round's seed (printed; a failure names its round's)
//   ZELVANOR_ROUNDS  how many rounds in all (400)

#include "harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iostream>
#include <random>

namespace {

// Random choices, the same on every platform for the same seed.
struct Dice {
    std::mt19937 engine;
    explicit Dice(std::uint32_t seed) : engine(seed) {}
    int below(int n) { return static_cast<int>(engine() % static_cast<std::uint32_t>(n)); }
    int between(int low, int high) { return low + below(high - low + 1); }
    bool chance(int percent) { return below(100) < percent; }
    template <typename T>
    T pick(std::initializer_list<T> items)
    {
        return items.begin()[below(static_cast<int>(items.size()))];
    }
};

const std::string SPACES = " \t\n\v\f\r";

bool isSpace(char c)
{
    return SPACES.find(c) != std::string::npos;
}

// A word: any bytes but whitespace, NUL and bytes 128 to 255 included.
std::string word(Dice& dice)
{
    int length = dice.chance(5) ? dice.between(16, 300) : dice.between(1, 6);
    std::string text;
    while (static_cast<int>(text.size()) < length) {
        char c = static_cast<char>(dice.below(256));
        if (!isSpace(c))
            text += c;
    }
    return text;
}

// A run of whitespace; without line feeds when inLine.
std::string gap(Dice& dice, bool inLine)
{
    const std::string bytes = inLine ? " \t\v\f\r" : SPACES;
    std::string text;
    for (int n = dice.chance(70) ? 1 : dice.between(2, 4); n > 0; --n)
        text += bytes[static_cast<std::size_t>(dice.below(static_cast<int>(bytes.size())))];
    return text;
}

std::vector<std::string> words(Dice& dice, int n)
{
    std::vector<std::string> list;
    for (int i = 0; i < n; ++i)
        list.push_back(word(dice));
    return list;
}

// The words laid out with whitespace between them, and maybe before and after.
std::string layOutWords(Dice& dice, const std::vector<std::string>& list, bool inLine)
{
    std::string text = dice.chance(30) ? gap(dice, inLine) : "";
    for (std::size_t i = 0; i < list.size(); ++i)
        text += (i > 0 ? gap(dice, inLine) : "") + list[i];
    return text + (dice.chance(50) ? gap(dice, inLine) : "");
}

// How the driver prints count entries of a list: each followed by "; ".
std::string cells(const std::vector<std::string>& list, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)] : "") + "; ";
    return text;
}

std::string lineEnd(Dice& dice)
{
    return dice.pick<std::string>({"\n", "\n", "\r\n"});
}

// Text that begins with a byte that is not a digit and holds no line feed.
std::string tail(Dice& dice)
{
    if (dice.chance(50))
        return "";
    std::string text = gap(dice, true) + word(dice);
    return dice.chance(50) ? text : dice.pick<std::string>({"x", "!", "abc", ".5"}) + text;
}

// n in decimal, maybe with leading zeros after its sign.
std::string number(Dice& dice, long long n)
{
    std::string zeros(dice.chance(10) ? static_cast<std::size_t>(dice.between(1, 3)) : 0, '0');
    return n < 0 ? "-" + zeros + std::to_string(-n) : zeros + std::to_string(n);
}

// A count for a counted file: mostly small or at the capacity, sometimes 0 or negative.
int count(Dice& dice, int zeros, int negatives)
{
    if (dice.chance(zeros))
        return 0;
    if (dice.chance(negatives))
        return dice.chance(10) ? INT_MIN : -dice.between(1, 100);
    return dice.pick({1, 2, 3, 5, 99, 100, dice.between(1, 100)});
}

// One reader's file (none, or a directory in its place) and its share of the run.
struct Part {
    std::optional<std::string> file;
    bool directory = false;
    Share share;
};

// Sometimes no file at all, or a directory in its place.
bool missing(Dice& dice, Part& part)
{
    if (!dice.chance(4))
        return false;
    part.directory = dice.chance(30);
    part.share.err = MISSING;
    part.share.status = 1;
    return true;
}

// A header line that ends with a CR must keep it: only a CR right before the
// line feed belongs to the line end.
std::string endOfHeader(Dice& dice, const std::string& text)
{
    std::string end = lineEnd(dice);
    if (!text.empty() && text.back() == '\r' && end == "\n")
        end = "\r\n";
    return end;
}

Part singleWord(Dice& dice)
{
    Part part;
    if (missing(dice, part))
        return part;
    std::vector<std::string> list = words(dice, dice.pick({0, 1, 1, 3}));
    part.file = layOutWords(dice, list, false);
    part.share.printed = (list.empty() ? "" : list[0]) + "\n\n";
    return part;
}

// A count line that the counted list rejects, by the way it was made.
std::string badListCount(Dice& dice)
{
    switch (dice.below(5)) {
    case 0:
        return dice.pick<std::string>(
            {"", "00", " 0", "0 ", "0 apples", "-0", "+0", "x1", "+", "-", " ", "0\r"});
    case 1:
        return number(dice, dice.between(101, INT_MAX)) + tail(dice);
    case 2:
        return dice.pick<std::string>({"2147483648", "-2147483649", "99999999999999999999"}) +
               tail(dice);
    case 3:
        return gap(dice, true) + dice.pick<std::string>({"0", "00", "abc"}) + tail(dice);
    default:
        return "q" + word(dice) + tail(dice);
    }
}

Part countedList(Dice& dice)
{
    Part part;
    if (missing(dice, part))
        return part;
    if (dice.chance(15)) {
        std::string line = badListCount(dice);
        part.file = line;
        if (dice.chance(80))
            part.file = line + endOfHeader(dice, line) + layOutWords(dice, words(dice, 2), false);
        part.share.err = size(line);
        part.share.status = 1;
        return part;
    }
    int n = count(dice, 10, 15);
    std::string line = "0";
    if (n != 0) {
        std::string lead = dice.chance(30) ? gap(dice, true) : "";
        std::string sign = n > 0 && dice.chance(10) ? "+" : "";
        line = lead + sign + number(dice, n) + tail(dice);
    }
    bool ended = dice.chance(90);
    int k = !ended ? 0 : n <= 0 ? dice.below(3) : dice.pick({n, n, n + 3, dice.between(0, n)});
    std::vector<std::string> list = words(dice, k);
    part.file = line + (ended ? endOfHeader(dice, line) + layOutWords(dice, list, false) : "");
    int got = n <= 0 ? n : std::min(n, k);
    part.share.printed = std::to_string(got) + "\n" + cells(list, std::max(got, 0)) + "\n\n";
    if (n > 0 && k < n)
        part.share.err = fewer(n, k);
    return part;
}

Part freeList(Dice& dice)
{
    Part part;
    if (missing(dice, part))
        return part;
    int k = dice.pick({0, 1, 2, 7, 99, 100, 101, 102, 250, dice.between(0, 120)});
    std::vector<std::string> list = words(dice, k);
    part.file = layOutWords(dice, list, false);
    if (dice.chance(10))
        part.file = *part.file + SPACES;
    int got = std::min(k, 100);
    part.share.printed = std::to_string(got) + "\n" + cells(list, got) + "\n\n";
    if (k > 100)
        part.share.err = MORE;
    return part;
}

Part countedGrid(Dice& dice)
{
    Part part;
    if (missing(dice, part))
        return part;
    std::string lead = dice.chance(30) ? gap(dice, false) : "";

    // The row count, or why it is rejected.
    int choice = dice.below(100);
    if (choice < 8) {
        std::string text = dice.pick<std::string>({"", "x 2", "2147483648 1", "-2147483649 1"});
        part.file = lead + text + "\n" + "a b";
        part.share.err = size("0");
        part.share.status = 1;
        return part;
    }
    if (choice < 12) {
        int rows = dice.between(101, INT_MAX);
        part.file = lead + number(dice, rows) + " 2\na b";
        part.share.err = size(std::to_string(rows));
        part.share.status = 1;
        return part;
    }
    int rows = count(dice, 10, 10);
    std::string header = lead + (rows >= 0 && dice.chance(10) ? "+" : "") + number(dice, rows);

    // The text after the row count on its line, and the column count it gives.
    if (dice.chance(15)) {
        std::string rest = dice.pick<std::string>(
            {"", " 0", "\t0", " 150", " 101", " 00", " -0", " x", " 2147483648"});
        part.file = header + rest + (dice.chance(80) ? lineEnd(dice) + "a b c" : "");
        part.share.err = size(rest);
        part.share.status = 1;
        return part;
    }
    int columns = dice.chance(10) ? -dice.between(1, 5) : count(dice, 0, 0);
    // A sign may follow the row count's digits at once; a digit would join them.
    std::string separator = columns < 0 && dice.chance(30) ? "" : gap(dice, true);
    std::string rest = separator + number(dice, columns) + tail(dice);
    bool ended = dice.chance(90);
    header += rest;

    // The words after the header, and how many rows they fill.
    int full = rows > 0 && columns > 0 ? rows * columns : 0;
    int written = 0;
    if (ended)
        written = full == 0 ? dice.below(3)
                            : dice.pick({full, full, full + 5, dice.between(0, full)});
    std::vector<std::string> list = words(dice, written);
    part.file = header + (ended ? endOfHeader(dice, header) + layOutWords(dice, list, false) : "");

    int got = rows;
    if (rows > 0 && columns > 0)
        got = std::min(rows, (written + columns - 1) / columns);
    if (rows > 1 && columns < 0 && !ended)
        got = 1;  // rows without cells read nothing; the header's end is the file's
    if (got < rows)
        part.share.err = fewer(rows, got);
    part.share.printed = std::to_string(got) + "\n" + std::to_string(columns) + "\n";
    for (int i = 0; i < got; ++i) {
        std::vector<std::string> row;
        for (int j = 0; j < columns; ++j)
            if (i * columns + j < written)
                row.push_back(list[static_cast<std::size_t>(i * columns + j)]);
        part.share.printed += cells(row, std::max(columns, 0)) + "\n";
    }
    part.share.printed += "\n";
    return part;
}

Part lineGrid(Dice& dice)
{
    Part part;
    if (missing(dice, part))
        return part;
    int lines = dice.pick({0, 1, 2, 3, 5, 99, 100, 101, 103});
    std::vector<std::vector<std::string>> rows;
    std::string file;
    for (int i = 0; i < lines; ++i) {
        int n = dice.chance(3) ? dice.pick({100, 101, 150}) : dice.pick({0, 1, 2, 3, 4});
        std::vector<std::string> row = words(dice, n);
        std::string text = n == 0 && dice.chance(50) ? "" : layOutWords(dice, row, true);
        bool last = i + 1 == lines;
        std::string end = last && dice.chance(50) ? "" : lineEnd(dice);
        if (last && text.empty() && end.empty())
            break;  // no byte is left: no row
        file += text + end;
        rows.push_back(row);
    }
    part.file = file;
    int got = std::min(static_cast<int>(rows.size()), 100);
    int columns = 0;
    bool more = static_cast<int>(rows.size()) > 100;
    for (int i = 0; i < got; ++i) {
        int n = static_cast<int>(rows[static_cast<std::size_t>(i)].size());
        columns = std::max(columns, std::min(n, 100));
        more = more || n > 100;
    }
    part.share.printed = std::to_string(got) + "\n" + std::to_string(columns) + "\n";
    for (int i = 0; i < got; ++i)
        part.share.printed += cells(rows[static_cast<std::size_t>(i)], columns) + "\n";
    part.share.printed += "\n";
    if (more)
        part.share.err = MORE;
    return part;
}

const int SHARDS = 4;

class Generated : public ::testing::TestWithParam<int> {};

TEST_P(Generated, KnownAnswers)
{
    auto seed = static_cast<std::uint32_t>(std::stoul(setting("ZELVANOR_SEED", "20261222")));
    int rounds = std::stoi(setting("ZELVANOR_ROUNDS", "400"));
    std::cout << "seed " << seed << " (ZELVANOR_SEED replays it)" << std::endl;

    for (int round = GetParam(); round < rounds; round += SHARDS) {
        std::uint32_t roundSeed = seed + static_cast<std::uint32_t>(round);
        SCOPED_TRACE("round seed " + std::to_string(roundSeed));
        Dice dice(roundSeed);
        Part parts[5] = {singleWord(dice), countedList(dice), freeList(dice), countedGrid(dice),
                         lineGrid(dice)};

        Folder folder;
        std::vector<Share> shares;
        for (std::size_t k = 0; k < 5; ++k) {
            fs::path file = folder.work / READERS[k].file;
            if (parts[k].directory)
                fs::create_directory(file);
            else if (parts[k].file)
                writeFile(file, *parts[k].file);
            shares.push_back(parts[k].share);
        }
        Expected want = expected(shares);

        Result r = run(folder, "\n");
        EXPECT_EQ(r.out, want.out);
        EXPECT_EQ(r.err, want.err);
        EXPECT_EQ(r.status, want.status);
        if (::testing::Test::HasFailure())
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Rounds, Generated, ::testing::Range(0, SHARDS));

}  // namespace

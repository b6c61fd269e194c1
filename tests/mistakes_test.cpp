// The classic mistakes of mistakes/, each built as the program with one reader
// replaced, run beside the program on the same files.  On a file where a
// mistake shows, each run must write its own expected bytes: the program the
// right ones, the mistake the wrong ones; on a file where it does not show,
// the two runs must write the same bytes.  The other four files are those of
// the worked example.
//
//   ZELVANOR_MISTAKES  the folder of the mistake programs, or empty where this
//                      build has none

#include "harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

fs::path mistakes()
{
    return setting("ZELVANOR_MISTAKES", ZELVANOR_MISTAKES);
}

// One file for one mistake: the bytes of its reader's file (none: no file),
// what the program's reader makes of it, and what the mistake's does, where
// that differs.
struct Case {
    const char* mistake;
    std::size_t reader;
    std::optional<std::string> input;
    Share right;
    std::optional<Share> wrong;  // none: the mistake does not show on this file
};

const std::string WORKED_GRID = "2 3\na b c\nd e f\n";
const std::string WORKED_LINES = "x y\nz\n";

const Case CASES[] = {
    {"eof_loop", 2, "one two\nthree\n", {"3\none; two; three; \n\n", "", 0}, Share{"4\none; two; three; ; \n\n", "", 0}},
    {"eof_loop", 2, "", {"0\n\n\n", "", 0}, Share{"1\n; \n\n", "", 0}},
    {"eof_loop", 2, "one two\nthree", {"3\none; two; three; \n\n", "", 0}, std::nullopt},
    {"eof_loop", 2, numbered(101, "w", " "), {"100\n" + numbered(100, "w", "; ") + "\n\n", MORE, 0}, std::nullopt},

    {"getline_for_word", 0, "apple pear\n", {"apple\n\n", "", 0}, Share{"apple pear\n\n", "", 0}},
    {"getline_for_word", 0, "  apple", {"apple\n\n", "", 0}, Share{"  apple\n\n", "", 0}},
    {"getline_for_word", 0, "\napple\n", {"apple\n\n", "", 0}, Share{"\n\n", "", 0}},
    {"getline_for_word", 0, "apple\r\n", {"apple\n\n", "", 0}, std::nullopt},

    {"count_believed", 1, "5\na b c\n", {"3\na; b; c; \n\n", fewer(5, 3), 0},
     Share{"5\na; b; c; ; ; \n\n", "", 0}},
    {"count_believed", 1, "3\nred green\nblue\n", {"3\nred; green; blue; \n\n", "", 0}, std::nullopt},

    {"cr_kept", 1, "0\r\nx", {"0\n\n\n", "", 0}, Share{"", size("0\r"), 1}},
    {"cr_kept", 1, "abc\r\nx", {"", size("abc"), 1}, Share{"", size("abc\r"), 1}},
    {"cr_kept", 1, "3\r\nred green\r\nblue\r\n", {"3\nred; green; blue; \n\n", "", 0}, std::nullopt},
    {"cr_kept", 1, "0\nx", {"0\n\n\n", "", 0}, std::nullopt},


    {"no_open_check", 2, std::nullopt, {"", MISSING, 1}, Share{"0\n\n\n", "", 0}},
    {"no_open_check", 2, "one two\nthree\n", {"3\none; two; three; \n\n", "", 0}, std::nullopt},

    {"getline_after_count", 3, WORKED_GRID, {"2\n3\na; b; c; \nd; e; f; \n\n", "", 0},
     Share{"2\n3\n; ; ; \na; b; c; \n\n", "", 0}},
    {"getline_after_count", 3, "1 2 x y\na b\n", {"1\n2\na; b; \n\n", "", 0}, Share{"1\n2\nx; y; \n\n", "", 0}},
    {"getline_after_count", 3, "0 5\n", {"0\n5\n\n", "", 0}, std::nullopt},
    {"getline_after_count", 3, "2 3", {"0\n3\n\n", fewer(2, 0), 0}, std::nullopt},

    {"no_clear", 4, "a\nb\n", {"2\n1\na; \nb; \n\n", "", 0}, Share{"2\n1\na; \n; \n\n", "", 0}},
    {"no_clear", 4, WORKED_LINES, {"2\n2\nx; y; \nz; ; \n\n", "", 0}, Share{"2\n2\nx; y; \n; ; \n\n", "", 0}},
    {"no_clear", 4, "x y z\n", {"1\n3\nx; y; z; \n\n", "", 0}, std::nullopt},

    {"eof_loop_lines", 4, WORKED_LINES, {"2\n2\nx; y; \nz; ; \n\n", "", 0},
     Share{"3\n2\nx; y; \nz; ; \n; ; \n\n", "", 0}},
    {"eof_loop_lines", 4, "", {"0\n0\n\n", "", 0}, Share{"1\n0\n\n\n", "", 0}},
    {"eof_loop_lines", 4, numbered(100, "r", "\n"), {"100\n1\n" + numbered(100, "r", "; \n") + "\n", "", 0},
     Share{"100\n1\n" + numbered(100, "r", "; \n") + "\n", MORE, 0}},
    {"eof_loop_lines", 4, "x y\nz", {"2\n2\nx; y; \nz; ; \n\n", "", 0}, std::nullopt},
};

std::string nameOf(const Case& c)
{
    std::string input = c.input ? c.input->substr(0, 30) : "(no file)";
    return std::string(c.mistake) + " on " + testing::PrintToString(input);
}

// Each case run by the program and by its mistake.
TEST(Mistakes, BesideTheRightReader)
{
    if (mistakes().empty())
        GTEST_SKIP() << "this build has no mistake programs (they are built for the native and libc++ builds)";
    for (const Case& c : CASES) {
        SCOPED_TRACE(nameOf(c));
        Folder folder;
        layOut(folder);
        fs::path file = folder.work / READERS[c.reader].file;
        fs::remove(file);
        if (c.input)
            writeFile(file, *c.input);
        std::vector<Share> shares = worked();
        shares[c.reader] = c.right;
        expectRun(folder, expected(shares));
        folder.program = mistakes() / c.mistake;
        shares[c.reader] = c.wrong.value_or(c.right);
        expectRun(folder, expected(shares));
    }
}

// The build's folder of mistakes holds a program for each file of mistakes/
// and nothing else, and the table has a file where each shows and one where
// it does not.
TEST(Mistakes, EveryMistakeBuiltAndTried)
{
    if (mistakes().empty())
        GTEST_SKIP() << "this build has no mistake programs (they are built for the native and libc++ builds)";
    std::set<std::string> sources, programs;
    for (const fs::directory_entry& entry : fs::directory_iterator(ZELVANOR_MISTAKE_SOURCES))
        sources.insert(entry.path().stem().string());
    for (const fs::directory_entry& entry : fs::directory_iterator(mistakes()))
        programs.insert(entry.path().filename().string());
    EXPECT_EQ(programs, sources);
    for (const std::string& name : sources) {
        auto shows = [&](const Case& c) { return c.mistake == name && c.wrong; };
        auto hides = [&](const Case& c) { return c.mistake == name && !c.wrong; };
        EXPECT_TRUE(std::any_of(std::begin(CASES), std::end(CASES), shows)) << name << " has no file where it shows";
        EXPECT_TRUE(std::any_of(std::begin(CASES), std::end(CASES), hides)) << name << " has no file where it does not";
    }
}

}  // namespace

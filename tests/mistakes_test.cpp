// The classic mistakes of mistakes/, each built as the program with one reader
// replaced, run beside the program on the same files.  On a file where a
// mistake shows, each run must write its own expected bytes: the program the
// right ones, the mistake the wrong ones; on a file where it does not show,
// the two runs must write the same bytes.  The other four files are those of
// the worked example.  Each mistake traced, run on the same files with
// ZELVANOR_STEPS set, must write what the mistake writes, and its steps must
// pass the checks of the program's (steps.h).
//
//   ZELVANOR_MISTAKES        the folder of the mistake programs, or empty where
//                            this build has none
//   ZELVANOR_MISTAKES_STEPS  the folder of the traced ones, or empty
//   ZELVANOR_MISTAKES_PAGE   the folder of the mistakes as the page runs them,
//                            in its module under node, or empty
//   ZELVANOR_MISTAKE_SUFFIX  what follows a mistake's name in its program's
//                            name (.js under node)

#include "harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

fs::path mistakes()
{
    return setting("ZELVANOR_MISTAKES", ZELVANOR_MISTAKES);
}

fs::path tracedMistakes()
{
    return setting("ZELVANOR_MISTAKES_STEPS", ZELVANOR_MISTAKES_STEPS);
}

fs::path pageMistakes()
{
    return setting("ZELVANOR_MISTAKES_PAGE", ZELVANOR_MISTAKES_PAGE);
}

// The program of a mistake in folder.
fs::path programOf(const fs::path& folder, const std::string& name)
{
    return fs::absolute(folder / (name + ZELVANOR_MISTAKE_SUFFIX));
}

// The source that a traced mistake's steps count their lines in: src/main.cpp with the mistake
// in place of its reader, which the traced build makes in trace/mistake_sources/ of its tree.
fs::path sourceOf(const std::string& name)
{
    return tracedMistakes().parent_path() / "trace" / "mistake_sources" / (name + ".cpp");
}

const char* const NO_MISTAKES = "this build has no mistake programs";
const char* const NO_TRACED_MISTAKES = "this build has no traced mistakes";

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
        GTEST_SKIP() << NO_MISTAKES;
    for (const Case& c : CASES) {
        SCOPED_TRACE(nameOf(c));
        Folder folder;
        layOut(folder, c.reader, c.input);
        std::vector<Share> shares = worked();
        shares[c.reader] = c.right;
        expectRun(folder, expected(shares));
        folder.program = programOf(mistakes(), c.mistake);
        shares[c.reader] = c.wrong.value_or(c.right);
        expectRun(folder, expected(shares));
    }
}

// What the mistakes that read lines by getline do with them, for checking their steps.
void describe(const std::string& mistake, ReaderRun& run)
{
    run.dropsCr = mistake != "cr_kept";
    run.linesAreWords = mistake == "getline_for_word";
}

// Each case run by the traced mistakes of programs: the mistake's transcript, and steps that hold.
void expectTraced(const fs::path& programs)
{
    for (const Case& c : CASES) {
        SCOPED_TRACE(programs.filename().string() + ": " + nameOf(c));
        Folder folder;
        folder.program = programOf(programs, c.mistake);
        folder.environment = {"ZELVANOR_STEPS=../steps.jsonl"};
        layOut(folder, c.reader, c.input);
        std::vector<Share> shares = worked();
        shares[c.reader] = c.wrong.value_or(c.right);
        expectRun(folder, expected(shares));
        std::vector<ReaderRun> runs = readerRuns(folder, shares);
        describe(c.mistake, runs[c.reader]);
        checkSteps(runs, readFile(folder.base / "steps.jsonl"));
    }
}

TEST(Mistakes, TracedLikeTheMistake)
{
    if (tracedMistakes().empty())
        GTEST_SKIP() << NO_TRACED_MISTAKES;
    expectTraced(tracedMistakes());
}

// The same in the page's module, run under node as the page runs it.
TEST(Mistakes, InThePageModule)
{
    if (pageMistakes().empty())
        GTEST_SKIP() << "this build has no page module of the mistakes";
    expectTraced(pageMistakes());
}

// The steps where two mistakes part from the program, read by read: the eof loop's failed
// read counted as a word, and the line grid's second line, whose reads fail at once on the
// string stream that was not cleared.
TEST(Mistakes, ClassicSteps)
{
    if (tracedMistakes().empty())
        GTEST_SKIP() << NO_TRACED_MISTAKES;
    struct Want {
        const char* code;  // the code of its line in the mistake's source
        std::string rest;  // the rest, as shown() writes it
    };
    struct {
        const char* mistake;
        std::size_t reader;
        std::string input;
        std::vector<Want> want;
    } cases[] = {
        // The read of three stops at its line end, so eof is still off and the loop reads
        // once more: that read fails, and i counts it
        {"eof_loop", 2, "one two\nthree\n", {
            {"in >> arr[i];", ">> file 0-3 \"one\" good"},
            {"in >> arr[i];", ">> file 3-7 \"two\" good"},
            {"in >> arr[i];", ">> file 7-13 \"three\" good"},
            {"in >> arr[i];", ">> file 13-14 \"\" eof fail"},
        }},
        // Line 1's words end with a read that fails at its end; str() gives the stream line 2
        // but leaves it failed, so the read of b fails where it starts
        {"no_clear", 4, "a\nb\n", {
            {"if (!std::getline(in, line))", "getline file 0-2 \"a\" good"},
            {"words >> arr[i][j]", ">> string 0-1 \"a\" eof"},
            {"words >> arr[i][j]", ">> string 1-1 \"\" eof fail"},
            {"if (!std::getline(in, line))", "getline file 2-4 \"b\" good"},
            {"words >> arr[i][j]", ">> string 2-2 \"\" eof fail"},
            {"if (!std::getline(in, line))", "getline file 4-4 \"\" eof fail"},
        }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mistake);
        Folder folder;
        folder.program = programOf(tracedMistakes(), c.mistake);
        folder.environment = {"ZELVANOR_STEPS=../steps.jsonl"};
        layOut(folder);
        writeFile(folder.work / READERS[c.reader].file, c.input);
        Result r = run(folder, "\n");
        EXPECT_EQ(r.status, 0) << r.err;
        std::string reader = READERS[c.reader].heading;
        reader = reader.substr(0, reader.find(':'));
        std::vector<std::string> got, want;
        for (const Step& s : parseSteps(readFile(folder.base / "steps.jsonl")))
            if (s.reader == reader)
                got.push_back(shown(s));
        for (const Want& w : c.want)
            want.push_back(std::to_string(lineIn(sourceOf(c.mistake), w.code)) + " " + w.rest);
        EXPECT_EQ(got, want);
    }
}

// The names of the programs in folder, less the suffix of the build's programs.
std::set<std::string> programsIn(const fs::path& folder)
{
    std::set<std::string> names;
    const std::string suffix = ZELVANOR_MISTAKE_SUFFIX;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            name.erase(name.size() - suffix.size());
        else
            name += " (without " + suffix + ")";
        names.insert(name);
    }
    return names;
}

// The build's folder of mistakes holds a program for each file of mistakes/
// and nothing else, and so does its folder of traced mistakes; each mistake
// has its file of the page's cases beside it, and the table has a file where
// each shows and one where it does not.
TEST(Mistakes, EveryMistakeBuiltAndTried)
{
    if (mistakes().empty())
        GTEST_SKIP() << NO_MISTAKES;
    std::set<std::string> sources;
    for (const fs::directory_entry& entry : fs::directory_iterator(ZELVANOR_MISTAKE_SOURCES))
        sources.insert(entry.path().stem().string());
    EXPECT_EQ(programsIn(mistakes()), sources);
    for (const fs::path& programs : {tracedMistakes(), pageMistakes()})
        if (!programs.empty()) {
            EXPECT_EQ(programsIn(programs), sources) << programs;
        }
    for (const std::string& name : sources) {
        for (const char* suffix : {".cpp", ".json"})
            EXPECT_TRUE(fs::is_regular_file(fs::path(ZELVANOR_MISTAKE_SOURCES) / (name + suffix))) << "mistakes/ has no " << name << suffix;
        auto shows = [&](const Case& c) { return c.mistake == name && c.wrong; };
        auto hides = [&](const Case& c) { return c.mistake == name && !c.wrong; };
        EXPECT_TRUE(std::any_of(std::begin(CASES), std::end(CASES), shows)) << name << " has no file where it shows";
        EXPECT_TRUE(std::any_of(std::begin(CASES), std::end(CASES), hides)) << name << " has no file where it does not";
    }
}

}  // namespace

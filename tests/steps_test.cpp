// Tests of zelvanor-steps beyond the reader tables (which run on it too, and
// check its steps there, see steps.h): the whole step lists of the classic
// cases, and every read of src/main.cpp recorded.  The rewriter's own tests
// are in rewrite_test.cpp.

#include "harness.h"
#include "index.h"

#include <gtest/gtest.h>

#include <set>

namespace {

fs::path stepsProgram()
{
    return ZELVANOR_STEPS_PROGRAM;
}

const char* const NO_STEPS = "this build makes no zelvanor-steps";

// The line of src/main.cpp that holds code, which must stand on exactly one line.
int lineOf(const std::string& code)
{
    return lineIn(ZELVANOR_SOURCE, code);
}

// Runs zelvanor-steps on the worked example with files changed, and gives its steps.
std::vector<Step> stepsOf(const std::vector<std::pair<std::size_t, std::string>>& files)
{
    Folder folder;
    folder.program = stepsProgram();
    folder.environment = {"ZELVANOR_STEPS=../steps.jsonl"};
    layOut(folder);
    for (const auto& [reader, bytes] : files)
        writeFile(folder.work / READERS[reader].file, bytes);
    Result r = run(folder, "\n");
    EXPECT_EQ(r.status, 0) << r.err;
    return parseSteps(readFile(folder.base / "steps.jsonl"));
}

// A step as a golden list says it: the code of its line, then the rest as shown() writes it.
struct Want {
    const char* code;
    std::string rest;
};

// The source lines of the reads, as the golden lists name them.
const char* const GETLINE = "if (!std::getline(in, line))";
const char* const COUNT = "if (!(number >> count)";
const char* const COUNTED_WORD = "while (i < N && in >> arr[i])";
const char* const FREE_WORD = "while (i < MAXN && in >> arr[i])";
const char* const ROW_COUNT = "if (!(in >> N))";
const char* const GRID_WORD = "while (j < M && in >> arr[i][j])";
const char* const LINE_WORD = "while (j < MAXN && words >> arr[i][j])";

TEST(Steps, ClassicCases)
{
    if (stepsProgram().empty())
        GTEST_SKIP() << NO_STEPS;
    struct {
        const char* name;
        std::size_t reader;
        std::string input;
        std::vector<Want> want;
    } cases[] = {
        // The loop's read is its test: the third read finds only the line end, fails, and ends it.
        {"free list: the read that fails at the final line end ends the loop", 2, "one two\n", {
            {FREE_WORD, ">> file 0-3 \"one\" good"},
            {FREE_WORD, ">> file 3-7 \"two\" good"},
            {FREE_WORD, ">> file 7-8 \"\" eof fail"},
        }},
        {"counted grid: after >> N the rest of line 1 is read by getline", 3, "2 3\na b c\nd e f\n", {
            {ROW_COUNT, ">> file 0-1 2 good"},
            {GETLINE, "getline file 1-4 \" 3\" good"},
            {COUNT, ">> string 1-3 3 eof"},
            {GRID_WORD, ">> file 4-5 \"a\" good"},
            {GRID_WORD, ">> file 5-7 \"b\" good"},
            {GRID_WORD, ">> file 7-9 \"c\" good"},
            {GRID_WORD, ">> file 9-11 \"d\" good"},
            {GRID_WORD, ">> file 11-13 \"e\" good"},
            {GRID_WORD, ">> file 13-15 \"f\" good"},
        }},
        {"counted list: getline keeps the CR before the LF, the count's text has none", 1, "2\r\nx\r\ny\r\n", {
            {GETLINE, "getline file 0-3 \"2\\r\" good"},
            {COUNT, ">> string 0-1 2 eof"},
            {COUNTED_WORD, ">> file 3-4 \"x\" good"},
            {COUNTED_WORD, ">> file 4-7 \"y\" good"},
        }},
        // The string stream runs into the end of each line; clear() lets it read the next one.
        {"line grid: the string stream cleared for each line", 4, "x y\r\nz\n", {
            {GETLINE, "getline file 0-5 \"x y\\r\" good"},
            {LINE_WORD, ">> string 0-1 \"x\" good"},
            {LINE_WORD, ">> string 1-3 \"y\" eof"},
            {LINE_WORD, ">> string 3-3 \"\" eof fail"},
            {GETLINE, "getline file 5-7 \"z\" good"},
            {LINE_WORD, ">> string 5-6 \"z\" eof"},
            {LINE_WORD, ">> string 6-6 \"\" eof fail"},
            {GETLINE, "getline file 7-7 \"\" eof fail"},
        }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string reader = READERS[c.reader].heading;
        reader = reader.substr(0, reader.find(':'));
        std::vector<std::string> got, want;
        for (const Step& s : stepsOf({{c.reader, c.input}}))
            if (s.reader == reader)
                got.push_back(shown(s));
        for (const Want& w : c.want)
            want.push_back(std::to_string(lineOf(w.code)) + " " + w.rest);
        EXPECT_EQ(got, want);
    }
}

// The lines of src/main.cpp with a read expression on them, from the program's index.
std::set<int> readLines()
{
    std::set<int> lines;
    for (const IndexedRead& r : readsIn(ZELVANOR_INDEX))
        lines.insert(r.line);
    return lines;
}

// Files that make every read expression of src/main.cpp run: the words past
// what fits, in the free list and on a line of the line grid.
TEST(Steps, EveryReadIsRecorded)
{
    if (stepsProgram().empty())
        GTEST_SKIP() << NO_STEPS;
    std::set<int> seen;
    for (const Step& s : stepsOf({{2, numbered(101, "w", " ")}, {4, numbered(101, "w", " ")}}))
        seen.insert(s.line);
    EXPECT_EQ(seen, readLines());
}

}  // namespace

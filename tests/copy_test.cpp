// Each reader copied alone into a program of its own, as a learner copies it
// from src/main.cpp: the standard headers that its comment names on the line
// "Headers:", then the definitions named on the line "Needs:", in that order,
// each with its comment, then the reader, then a small main that prints what
// the reader got the way the whole program does.  The copy is built with g++
// and libstdc++, and with clang++ and libc++ (macOS's standard library, whose
// headers pull in fewer of each other, so a header left out shows there), and
// for each small file it must print what the whole program's reader prints.
// Each copy is also built into a program that sets a global locale of its own
// and starts its counts at 7, as a learner's program may: the copy must still
// read exactly as the whole program does.
//
// The definitions, their comments and what those name come from the
// program's index (program.json, which zelvanor-rewrite writes from clang's
// syntax tree of src/main.cpp): a definition is copied from the first line of
// its comment to its own last line.

#include "harness.h"
#include "index.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> sourceLines()
{
    std::vector<std::string> lines;
    std::istringstream source(readFile(ZELVANOR_SOURCE));
    for (std::string line; std::getline(source, line);)
        lines.push_back(line);
    return lines;
}

const std::vector<std::string> SOURCE = sourceLines();
const std::vector<Definition> DEFINITIONS = definitionsIn(ZELVANOR_INDEX);

// The definition of name in the index; a test failure when there is none.
const Definition* definitionOf(const std::string& name)
{
    for (const Definition& d : DEFINITIONS)
        if (d.name == name)
            return &d;
    ADD_FAILURE() << "the index of src/main.cpp lists no definition of " << name;
    return nullptr;
}

// The comment and the definition of name, as they stand in src/main.cpp.
std::string definition(const std::string& name)
{
    std::string text;
    if (const Definition* d = definitionOf(name))
        for (int line = d->comment; line <= d->last; ++line)
            text += SOURCE[line - 1] + "\n";
    return text;
}

// What the copy's main prints with: each of the first count cells of a row
// followed by "; ", then the line end, as the whole program prints a row.  It
// stands after the copied code, so that its headers can't make up for one the
// copy's comment left out.
const std::string PRINTING = R"(
#include <iostream>
#include <string>

void printRow(int count, const std::string row[])
{
    for (int i = 0; i < count; ++i)
        std::cout << row[i] << "; ";
    std::cout << "\n";
}
)";

// The body of each reader's main, in the order of READERS: it calls the
// reader on its file, its counts starting at START, and prints what it got as
// the whole program does.
const char* const MAINS[5] = {
    R"(    std::string s;
    getStringFromFile("f_str_in.txt", s);
    std::cout << s << "\n\n";
)",
    R"(    static std::string list[MAXN];
    int N = START;
    getArrayFromFileN("f_arrayN_in.txt", N, list);
    std::cout << N << "\n";
    printRow(N, list);
    std::cout << "\n";
)",
    R"(    static std::string list[MAXN];
    int N = START;
    getArrayFromFile("f_array_in.txt", N, list);
    std::cout << N << "\n";
    printRow(N, list);
    std::cout << "\n";
)",
    R"(    static std::string grid[MAXN][MAXN];
    int N = START, M = START;
    getArraysFromFileNM("f_arraysNM_in.txt", N, M, grid);
    std::cout << N << "\n" << M << "\n";
    for (int i = 0; i < N; ++i)
        printRow(M, grid[i]);
    std::cout << "\n";
)",
    R"(    static std::string grid[MAXN][MAXN];
    int N = START, M = START;
    getArraysFromFile("f_arrays_in.txt", N, M, grid);
    std::cout << N << "\n" << M << "\n";
    for (int i = 0; i < N; ++i)
        printRow(M, grid[i]);
    std::cout << "\n";
)",
};

// The program around a copy: what stands between the copy and main, and the
// first lines of main.  START is where the counts start (the single word's
// main has none, hence [[maybe_unused]]).
struct Setting {
    const char* name;
    const char* definitions;
    const char* start;
};

const Setting SETTINGS[] = {
    {"as in the whole program", "\n[[maybe_unused]] const int START = 0;\n", ""},
    {"in another locale, the counts starting at 7", R"(
#include <algorithm>
#include <locale>

[[maybe_unused]] const int START = 7;

// Digits grouped one by one, with ',' between them: 1,2 is twelve.
struct Grouped : std::numpunct<char> {
    char do_thousands_sep() const override { return ','; }
    std::string do_grouping() const override { return "\1"; }
};

// Makes the global locale one where 'x' is whitespace and numbers are
// Grouped: made here, so that no locale of the system is needed.
void useAnotherLocale()
{
    static std::ctype_base::mask table[std::ctype<char>::table_size];
    const std::ctype_base::mask* classic = std::ctype<char>::classic_table();
    std::copy(classic, classic + std::ctype<char>::table_size, table);
    table[static_cast<unsigned char>('x')] |= std::ctype_base::space;
    std::locale spaced(std::locale::classic(), new std::ctype<char>(table));
    std::locale::global(std::locale(spaced, new Grouped));
}
)", "    useAnotherLocale();\n"},
};

// The name of reader k, from its heading.
std::string readerName(std::size_t k)
{
    std::string heading = READERS[k].heading;
    return heading.substr(0, heading.find(':'));
}

// The program a learner makes of reader k: what its comment names, the reader,
// and the main that runs it in setting.
std::string copyOf(std::size_t k, const Setting& setting)
{
    const std::string reader = readerName(k);
    const Definition* d = definitionOf(reader);
    if (d == nullptr || d->headers.empty() || d->needs.empty()) {
        ADD_FAILURE() << "src/main.cpp has no comment of " << reader << " that names its headers and needs";
        return "";
    }
    std::string text;
    for (const std::string& header : d->headers)
        text += "#include " + header + "\n";
    for (const std::string& name : d->needs)
        text += "\n" + definition(name);
    text += "\n" + definition(reader) + PRINTING + setting.definitions + "\nint main()\n{\n" + setting.start +
            MAINS[k] + "}\n";
    return text;
}

// Builds source into program with compiler, the way src/main.cpp is built;
// the compiler's messages when it fails, otherwise nothing.
std::optional<std::string> build(const std::string& compiler, const std::string& source,
                                 const fs::path& program)
{
    const fs::path file = program.string() + ".cpp", log = program.string() + ".log";
    writeFile(file, source);
    const std::string line = compiler + " -std=c++17 -Wall -Wextra -Wpedantic -Werror '" + file.string() +
                             "' -o '" + program.string() + "' >'" + log.string() + "' 2>&1";
    if (std::system(line.c_str()) == 0)
        return std::nullopt;
    return readFile(log);
}

// What the whole program prints after reader k's heading: up to the next
// heading or the closing text, or to its end when the run ended there.
std::string section(const std::string& out, std::size_t k)
{
    std::size_t start = out.find(READERS[k].heading);
    if (start == std::string::npos)
        return "(no " + readerName(k) + " in the whole program's output)";
    start += std::string(READERS[k].heading).size();
    std::size_t end = out.find(k + 1 < 5 ? READERS[k + 1].heading : CLOSING.c_str(), start);
    return out.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// One small file for a reader, chosen so that each of its helpers shows in
// what it prints, and so that a stream left in the global locale of the
// setting above shows too: an x in a word, a , in a count.
struct Input {
    std::size_t reader;
    std::string bytes;
};

const Input INPUTS[] = {
    {0, "  apple pear"},
    {0, "  fox pear"},
    {1, "3\nred green\nblue\n"},
    {1, "1,2\nfox b c d e f g h i j k l m"},
    {1, "5\nred green blue"},
    {1, "150 words\n"},
    {2, "one two\r\nthree"},
    {2, numbered(101, "w", " ")},
    {2, "fox b\nc"},
    {3, "2 3\na b c d\ne f"},
    {3, "3 2\na b\n"},
    {3, "2 150\n"},
    {3, "1 1,2\nfox b c d e f g h i j k l m"},
    {4, "x y\r\nz\n"},
    {4, numbered(101, "r", "\n")},
};

// Builds reader k's copy with compiler in each setting and checks it on its
// inputs against the whole program.
void checkCopy(const std::string& compiler, std::size_t k)
{
    for (const Setting& setting : SETTINGS) {
        SCOPED_TRACE(setting.name);
        Folder copies;
        const fs::path program = copies.base / readerName(k);
        const std::string copy = copyOf(k, setting);
        if (std::optional<std::string> errors = build(compiler, copy, program)) {
            ADD_FAILURE() << "the copy does not build:\n" << copy << "\n" << *errors;
            continue;
        }
        for (const Input& input : INPUTS) {
            if (input.reader != k)
                continue;
            SCOPED_TRACE(input.bytes.substr(0, 40));
            Folder whole;
            layOut(whole);
            writeFile(whole.work / READERS[k].file, input.bytes);
            Result want = run(whole, "\n");
            Folder alone;
            alone.program = program;
            writeFile(alone.work / READERS[k].file, input.bytes);
            Result got = run(alone, "");
            EXPECT_EQ(got.out, section(want.out, k));
            EXPECT_EQ(got.err, want.err);
            EXPECT_EQ(got.status, want.status);
        }
    }
}

// One test a reader and compiler, so that ctest builds the copies side by side.
class CopiedReaders : public testing::TestWithParam<std::size_t> {};

TEST_P(CopiedReaders, GxxAndLibstdcxx)
{
    const std::string gxx = ZELVANOR_GXX;
    if (gxx.empty())
        GTEST_SKIP() << "g++ is not installed";
    checkCopy("'" + gxx + "'", GetParam());
}

TEST_P(CopiedReaders, ClangxxAndLibcxx)
{
    const std::string clangxx = ZELVANOR_CLANGXX;
    if (clangxx.empty())
        GTEST_SKIP() << "clang++ is not installed (Debian: clang)";
    const std::string compiler = "'" + clangxx + "' -stdlib=libc++";
    Folder probe;
    if (std::optional<std::string> errors =
            build(compiler, "#include <string>\nint main()\n{\n    return std::to_string(0) == \"0\" ? 0 : 1;\n}\n",
                  probe.base / "probe"))
        GTEST_SKIP() << "libc++ is not installed (Debian: libc++-dev libc++abi-dev):\n" << *errors;
    checkCopy(compiler, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Readers, CopiedReaders, testing::Range<std::size_t>(0, 5),
                         [](const testing::TestParamInfo<std::size_t>& info) { return readerName(info.param); });

}  // namespace

// Tests of zelvanor-rewrite as a compiler's tool: small sources, each written
// the way a reader's code can be, rewritten and built with the recorder. A
// source it wraps must give a copy with every line where it stood, that
// builds, prints what the source prints, and records each read with its line
// and its positions; a source it can't wrap it must refuse, naming the line.
// Each source runs as written and with CR LF line ends. Then the recorder's
// own cases, by the exact lines of the steps file, and the command line.

#include "harness.h"

#include <gtest/gtest.h>

namespace {

// The three tests below give this as their skip message when ZELVANOR_REWRITER is an empty string,
// so such a build reports them as skipped and not as failed.
const char* const NO_REWRITER = "this build makes no zelvanor-rewrite";

// What every source starts with (lines 1 to 6), and its main after the case's code: main hands
// reader a file's name, as the program's main does, and prints what it stored.
const std::string PRELUDE =
    "#include <cstdio>\n#include <fstream>\n#include <iostream>\n#include <sstream>\n#include <string>\n"
    "#include <vector>\n";
// Callers must write in.txt into work/ before a built program runs, because this main opens it by
// that relative name. What it prints is the one thing compared between the plain and the traced
// program, so a case shows only what its reader puts into s.
const std::string MAIN = "int main()\n{\n    std::string s;\n    reader(\"in.txt\", s);\n    std::cout << s << \"\\n\";\n}\n";
const std::string OPEN = "    std::ifstream in(filename, std::ios::binary);\n";

// Runs a program of this machine in folder's work/, its standard output into out and its standard
// error into err, standard input empty; its exit status.
int runTool(const Folder& folder, const std::vector<std::string>& words, const std::vector<std::string>& environment = {})
{
    // The three opens happen in this process, and the descriptors are then handed to spawn.
    // O_TRUNC makes each run replace the out and err of the run before, so a caller that needs
    // them must read them before it calls runTool again.
    int in = open("/dev/null", O_RDONLY);
    int out = open((folder.base / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open((folder.base / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // A file that can't be opened gives 126 without starting anything. The callers expect 0 or 1,
    // so this shows up as a failed test.
    if (in < 0 || out < 0 || err < 0)
        return 126;
    pid_t pid = spawn(folder, words, environment, in, out, err);
    // The parent needs its own descriptors no more once spawn has returned; the output is read
    // back from the files by name, after finish has given the status.
    close(in);
    close(out);
    close(err);
    return finish(pid);
}

// The line of text that holds code, which must stand on exactly one line.
int lineOf(const std::string& text, const std::string& code)
{
    // A plain substring search, line by line, with numbers from 1 as compilers count them. Code in
    // a table must therefore be long enough to be found on one line only, and a comment or a
    // string that holds the same text counts as a match too.
    std::istringstream lines(text);
    int found = 0, number = 1, count = 0;
    for (std::string line; std::getline(lines, line); ++number)
        if (line.find(code) != std::string::npos) {
            // With several matches the last one wins, and with none the result is 0. The EXPECT
            // below reports both but doesn't stop the test, so a wrong number can also cause a
            // second failure in the caller.
            found = number;
            ++count;
        }
    EXPECT_EQ(count, 1) << "the source holds " << code << " on " << count << " lines";
    return found;
}

// withCrlf: text with CR LF line ends
std::string withCrlf(const std::string& text)
{
    std::string out;
    // Each line feed becomes two bytes and the number of line feeds stays the same, so a line
    // number found in the LF text holds for the CR LF text too. std::string(1, c) gives both arms
    // of the choice a common type.
    for (char c : text)
        out += c == '\n' ? "\r\n" : std::string(1, c);
    return out;
}

// Builds the C++ files given (relative to folder's work/) into program; the compiler's
// messages when it fails.
std::optional<std::string> build(const Folder& folder, const std::string& files, const std::string& program)
{
    // The shell changes to work/ first, so files and program are relative to it. Paths put in here
    // stand in single quotes, but files goes in bare so that it can name several files; a caller
    // quotes a path inside it itself, as is done for steps.cpp. The macros must be string
    // literals, since they are joined to their neighbours by the compiler.
    const std::string line = "cd '" + folder.work.string() + "' && '" ZELVANOR_CXX "' -std=c++17 -I '" ZELVANOR_TRACE
                             "' " + files + " -o " + program + " >'" + (folder.base / "build").string() + "' 2>&1";
    // No value means success. Any string means failure, even an empty one, so callers test whether
    // there is a value and not what it holds.
    if (std::system(line.c_str()) == 0)
        return std::nullopt;
    return readFile(folder.base / "build");
}

// A read as a table says it: the code on its line, then the rest as shown() writes it.
struct Want {
    // Given to lineOf, so it must stand on exactly one line of the whole source, PRELUDE and MAIN
    // included. For a read that spans lines it names the line the expected number belongs to: in
    // the chained read, a and n are expected on the first line and b on the second.
    const char* code;
    std::string rest;
};

// One row is either wrapped or refused. With refused null, checkSource builds and runs the code
// and compares reads; otherwise it looks only at the rewriter's status, its message and the
// missing copy, and input and reads go unused.
struct SourceCase {
    const char* name;
    std::string code;        // what stands between PRELUDE and MAIN: reader and what it needs
    std::string input;       // in.txt
    // In the order the reads run, which need not be their order in the source: a helper's read
    // stands where it is called. An empty list in a wrapped row would demand that nothing at all
    // is recorded.
    std::vector<Want> reads;
    const char* refused;     // or the code on the line the rewriter must name, and no reads
};

// Fills the refused field of the rows that must be rewritten, where a bare nullptr would say
// little.
const char* const WRAPPED = nullptr;

// Positions are byte offsets before and after the read, so they take in skipped blanks and a
// getline's delimiter. In the first row the input is two blanks, ab, a blank and c: the read
// starts at 0, stops at 4 and is good, as the blank ended the word. Where the word ends with the
// input, the row expects eof instead. A string stream is expected as string while its text is the
// last line getline took, and as text once another getline has run, even a failed one, or when it
// holds other text.
const SourceCase SOURCES[] = {
    {"a word", "void reader(std::string filename, std::string& s)\n{\n" + OPEN + "    in >> s;\n}\n", "  ab c",
     {{"in >> s;", ">> file 0-4 \"ab\" good"}}, WRAPPED},
    {"a body on one line, and an empty one",
     "void nothing() {}\nvoid reader(std::string filename, std::string& s) { std::ifstream in(filename); in >> s; nothing(); }\n",
     "ab", {{"in >> s;", ">> file 0-2 \"ab\" eof"}}, WRAPPED},
    {"a digit separator before the read",
     "void reader(std::string filename, std::string& s)\n{\n" + OPEN +
         "    int n = 0, big = 1'000; in >> n;\n    s = std::to_string(n + big);\n}\n",
     "7 ", {{"in >> n;", ">> file 0-1 7 good"}}, WRAPPED},
    {"raw strings with >> and quotes in them",
     "void reader(std::string filename, std::string& s)\n{\n" + OPEN +
         "    std::string t = R\"x(in >> s >> \"q\" )\" >>)x\";\n    in >> s;\n    s += t;\n}\n",
     "w", {{"    in >> s;", ">> file 0-1 \"w\" eof"}}, WRAPPED},
    {">> that closes a template and >> that shifts",
     "const int MAXN = 100;\nvoid reader(std::string filename, std::string& s)\n{\n" + OPEN +
         "    std::vector<std::vector<int>> v(MAXN >> 1);\n    int n = 0;\n    in >> n;\n"
         "    s = std::to_string(n >> 1) + \" \" + std::to_string(v.size());\n}\n",
     "8", {{"in >> n;", ">> file 0-1 8 eof"}}, WRAPPED},
    {"reads through a reference and a pointer",
     "void reader(std::string filename, std::string& s)\n{\n" + OPEN +
         "    std::istream& r = in;\n    std::istream* p = &in;\n    std::string a, b, c;\n    r >> a;\n    *p >> b;\n"
         "    (in) >> c;  // in >> s; std::getline(in, s)\n    s = a + b + c;\n}\n",
     "x y z", {{"r >> a;", ">> file 0-1 \"x\" good"}, {"*p >> b;", ">> file 1-3 \"y\" good"},
               {"(in) >> c;", ">> file 3-5 \"z\" eof"}}, WRAPPED},
    {"a chained read, over two lines",
     "void reader(std::string filename, std::string& s)\n{\n" + OPEN +
         "    std::string a, b;\n    int n = 0;\n    in >> a >> n\n       >> b;\n    s = a + std::to_string(n) + b;\n}\n",
     "a 12 b\n",
     {{"in >> a >> n", ">> file 0-1 \"a\" good"}, {"in >> a >> n", ">> file 1-4 12 good"},
      {"   >> b;", ">> file 4-6 \"b\" good"}},
     WRAPPED},
    {"std::getline with a delimiter, and over two lines",
     "void reader(std::string filename, std::string& s)\n{\n" + OPEN +
         "    std::string a, b;\n    std::getline(in, a, ';');\n    std::getline( in,\n                  b);\n    in >> s;\n"
         "    s = a + b + s;\n}\n",
     "x;y z\nw", {{"std::getline(in, a, ';');", "getline file 0-2 \"x\" good"},
                  {"std::getline( in,", "getline file 2-6 \"y z\" good"}, {"in >> s;", ">> file 6-7 \"w\" eof"}},
     WRAPPED},
    {"getline without std::, found by its argument",
     "void reader(std::string filename, std::string& s)\n{\n" + OPEN + "    getline(in, s);\n}\n", "ab\ncd",
     {{"getline(in, s);", "getline file 0-3 \"ab\" good"}}, WRAPPED},
    {"a reader's own string stream",
     "void reader(std::string filename, std::string& s)\n{\n" + OPEN +
         "    std::istringstream words(\"p q\");\n    words >> s;\n    in >> s;\n}\n",
     "r", {{"words >> s;", ">> text 0-1 \"p\" good"}, {"in >> s;", ">> file 0-1 \"r\" eof"}}, WRAPPED},
    {"a reader's own string stream after a >> and a getline",
     "void reader(std::string filename, std::string& s)\n{\n" + OPEN +
         "    std::string rest;\n    in >> s;\n    std::getline(in, rest);\n    std::istringstream words(\"p q\");\n"
         "    words >> s;\n}\n",
     "x ab\ncd", {{"in >> s;", ">> file 0-1 \"x\" good"}, {"std::getline(in, rest);", "getline file 1-5 \" ab\" good"},
                  {"words >> s;", ">> text 0-1 \"p\" good"}},
     WRAPPED},
    {"a string stream over a line, read after the next line",
     "void reader(std::string filename, std::string& s)\n{\n" + OPEN +
         "    std::string first, second;\n    std::getline(in, first);\n    std::getline(in, second);\n"
         "    std::istringstream words(first);\n    words >> s;\n}\n",
     "ab\ncd\n", {{"std::getline(in, first);", "getline file 0-3 \"ab\" good"},
                  {"std::getline(in, second);", "getline file 3-6 \"cd\" good"}, {"words >> s;", ">> text 0-2 \"ab\" eof"}},
     WRAPPED},
    {"a string stream over a line, read on after the next line",
     "void reader(std::string filename, std::string& s)\n{\n" + OPEN +
         "    std::string line, next, w;\n    std::getline(in, line);\n    std::istringstream words(line);\n    words >> w;\n"
         "    std::getline(in, next);\n    words >> s;\n}\n",
     "ab cd\nef\n", {{"std::getline(in, line);", "getline file 0-6 \"ab cd\" good"}, {"words >> w;", ">> string 0-2 \"ab\" good"},
                     {"std::getline(in, next);", "getline file 6-9 \"ef\" good"}, {"words >> s;", ">> text 2-5 \"cd\" eof"}},
     WRAPPED},
    {"a string stream over a line given other text",
     "void reader(std::string filename, std::string& s)\n{\n" + OPEN +
         "    std::string line, t;\n    in >> t;\n    std::getline(in, line);\n    std::istringstream words(line);\n"
         "    words >> t;\n    words.str(\"pq r\");\n    words >> s;\n}\n",
     "x ab c\n", {{"in >> t;", ">> file 0-1 \"x\" good"}, {"std::getline(in, line);", "getline file 1-7 \" ab c\" good"},
                  {"words >> t;", ">> string 1-4 \"ab\" good"}, {"words >> s;", ">> text 0-2 \"pq\" good"}},
     WRAPPED},
    {"a string stream over what a failed getline left in its target",
     "void reader(std::string filename, std::string& s)\n{\n" + OPEN +
         "    std::string line;\n    std::getline(in, line);\n    if (!std::getline(in, line))\n"
         "        std::istringstream(line) >> s;\n}\n",
     "ab", {{"std::getline(in, line);", "getline file 0-2 \"ab\" eof"}, {"if (!std::getline", "getline file 2-2 \"ab\" eof fail"},
            {"std::istringstream(line) >> s;", ">> text 0-2 \"ab\" eof"}},
     WRAPPED},
    {"reads in a lambda and a ternary",
     "void reader(std::string filename, std::string& s)\n{\n" + OPEN +
         "    std::string a, b;\n    auto word = [&](std::string& w) { in >> w; };\n    word(a);\n"
         "    bool first = a.empty();\n    in >> (first ? a : b);\n    s = a + b;\n}\n",
     "x y", {{"in >> w;", ">> file 0-1 \"x\" good"}, {"in >> (first", ">> file 1-3 \"y\" eof"}}, WRAPPED},
    {"a read in a helper inside a namespace",
     "namespace io {\nvoid word(std::istream& in, std::string& w)\n{\n    in >> w;\n}\n}  // namespace io\n"
     "void reader(std::string filename, std::string& s)\n{\n" + OPEN + "    io::word(in, s);\n}\n",
     "z", {{"in >> w;", ">> file 0-1 \"z\" eof"}}, WRAPPED},
    {"a user's operator>>, whose own read is recorded",
     "struct Word {\n    std::string text;\n};\nstd::istream& operator>>(std::istream& in, Word& w)\n{\n"
     "    return in >> w.text;\n}\nvoid reader(std::string filename, std::string& s)\n{\n" + OPEN +
         "    Word w;\n    in >> w;\n    s = w.text;\n}\n",
     "hi", {{"return in >> w.text;", ">> file 0-2 \"hi\" eof"}}, WRAPPED},
    {"a read in a template, whose target depends on its parameter",
     "template <class T>\nvoid item(std::istream& in, T& x)\n{\n    in >> x;\n}\n"
     "void reader(std::string filename, std::string& s)\n{\n" + OPEN + "    item(in, s);\n}\n",
     "", {}, "    in >> x;"},
    {"reads from streams made for the read alone, and in a class",
     "struct Words {\n    std::string first(const std::string& line)\n    {\n        std::string w;\n"
     "        std::istringstream(line) >> w;\n        return w;\n    }\n};\n"
     "void reader(std::string filename, std::string& s)\n{\n" + OPEN +
         "    std::getline(in, s);\n    std::string rest;\n    std::getline(std::istringstream(s), rest);\n"
         "    s = Words().first(rest);\n}\n",
     "ab cd\n", {{"std::getline(in, s);", "getline file 0-6 \"ab cd\" good"},
                  {"std::getline(std::istringstream(s), rest);", "getline string 0-5 \"ab cd\" eof"},
                  {"std::istringstream(line) >> w;", ">> string 0-2 \"ab\" good"}},
     WRAPPED},
    {"operator>> called by its name",
     "void reader(std::string filename, std::string& s)\n{\n" + OPEN + "    operator>>(in, s);\n}\n", "", {},
     "operator>>(in, s);"},
    {"a read in a macro on one line", "#define READ(x) in >> x\nvoid reader(std::string filename, std::string& s)\n{\n" +
                                          OPEN + "    READ(s);\n}\n",
     "", {}, "READ(s);"},
    {"a read in a macro continued over several lines",
     "#define READ2(stream, x) \\\n    stream \\\n    >> x\nvoid reader(std::string filename, std::string& s)\n{\n" +
         OPEN + "    READ2(in, s);\n}\n",
     "", {}, "READ2(in, s);"},
    {"a read as a macro's argument",
     "#define CHECK(x) if (!(x)) return\nvoid reader(std::string filename, std::string& s)\n{\n" + OPEN +
         "    CHECK(in >> s);\n}\n",
     "", {}, "CHECK(in >> s);"},
    {"a read into a char", "void reader(std::string filename, std::string& s)\n{\n" + OPEN +
                               "    char c = 0;\n    in >> c;\n    s = c;\n}\n",
     "", {}, "in >> c;"},
    {"std::ws", "void reader(std::string filename, std::string& s)\n{\n" + OPEN + "    in >> std::ws >> s;\n}\n", "", {},
     "in >> std::ws"},
    {"the member getline", "void reader(std::string filename, std::string& s)\n{\n" + OPEN +
                               "    char b[8];\n    in.getline(b, 8);\n    s = b;\n}\n",
     "", {}, "in.getline(b, 8);"},
    {"get", "void reader(std::string filename, std::string& s)\n{\n" + OPEN + "    s = std::string(1, in.get());\n}\n", "",
     {}, "in.get()"},
    {"ignore, in a helper", "void skip(std::istream& in)\n{\n    in.ignore(1);\n}\n"
                            "void reader(std::string filename, std::string& s)\n{\n" + OPEN + "    skip(in);\n    in >> s;\n}\n",
     "", {}, "in.ignore(1);"},
    {"peek", "void reader(std::string filename, std::string& s)\n{\n" + OPEN + "    if (in.peek() == 'x')\n        in >> s;\n}\n",
     "", {}, "in.peek()"},
    {"the stream's buffer", "void reader(std::string filename, std::string& s)\n{\n" + OPEN +
                                "    std::ostringstream all;\n    all << in.rdbuf();\n    s = all.str();\n}\n",
     "", {}, "in.rdbuf()"},
    {"a stream iterator", "void reader(std::string filename, std::string& s)\n{\n" + OPEN +
                              "    s.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());\n}\n",
     "", {}, "s.assign("},
    {"C's stdio", "void reader(std::string filename, std::string& s)\n{\n    std::FILE* f = std::fopen(filename.c_str(), \"rb\");\n"
                  "    s = std::string(1, static_cast<char>(std::fgetc(f)));\n    std::fclose(f);\n}\n",
     "", {}, "std::fgetc(f)"},
};

// The parameter is an index into SOURCES, so a test's number is its row, and a row put in the
// middle renumbers those after it. The row's name reaches a failure message through SCOPED_TRACE.
class Sources : public ::testing::TestWithParam<std::size_t> {};

// checkSource: one case, its source's line ends given
void checkSource(const SourceCase& c, bool crlf)
{
    SCOPED_TRACE(crlf ? "CR LF" : "LF");
    // The LF text is kept beside the source under test because lineOf searches it for both passes.
    // Only the source changes its line ends; in.txt has the same bytes each time, so the expected
    // positions are the same as well.
    const std::string lf = PRELUDE + c.code + MAIN, source = crlf ? withCrlf(lf) : lf;
    // A new folder for each pass, so a copy.cpp or steps.jsonl from the LF pass can't be taken for
    // one that the CR LF pass made.
    Folder folder;
    writeFile(folder.work / "main.cpp", source);
    writeFile(folder.work / "in.txt", c.input);
    int status = runTool(folder, {ZELVANOR_REWRITER, "main.cpp", "copy.cpp"});
    // Read at once, since the next runTool empties the file.
    std::string err = readFile(folder.base / "err");
    if (c.refused != nullptr) {
        EXPECT_EQ(status, 1);
        std::string line = "main.cpp:" + std::to_string(lineOf(lf, c.refused)) + ": ";
        // rfind with start 0 can match only at the beginning, so the message must open with the
        // source's name and the line. The wording after that is left open.
        EXPECT_EQ(err.rfind(line, 0), 0u) << "not " << line << ": " << err;
        // A refusal must leave no copy behind, or a later build step could pick up a source whose
        // reads are only partly recorded.
        EXPECT_FALSE(fs::exists(folder.work / "copy.cpp"));
        return;
    }
    // A failed ASSERT returns from checkSource only, not from the test that called it, so the CR
    // LF pass still runs after a failure in the LF pass.
    ASSERT_EQ(status, 0) << err;
    EXPECT_EQ(err, "");
    std::string copy = readFile(folder.work / "copy.cpp");
    // The copy may have exactly two line feeds more than the source. The first row's source has 17
    // lines (6 of PRELUDE, 5 of code, 6 of MAIN), so its copy must have 19.
    EXPECT_EQ(std::count(copy.begin(), copy.end(), '\n'), std::count(source.begin(), source.end(), '\n') + 2)
        << "lines were added or taken away:\n" << copy;
    // The untouched source is built first, with the same compiler and flags. If this fails, the
    // row's own code is at fault and not the rewriter.
    std::optional<std::string> errors = build(folder, "main.cpp", "plain");
    ASSERT_FALSE(errors) << *errors;
    errors = build(folder, "copy.cpp '" ZELVANOR_TRACE "/steps.cpp'", "traced");
    ASSERT_FALSE(errors) << *errors << "\nthe copy:\n" << copy;
    // The plain program's output is the standard the traced one is held to. It must be read into
    // printed before the next run, which writes to the same out file.
    ASSERT_EQ(runTool(folder, {"./plain"}), 0);
    std::string printed = readFile(folder.base / "out");
    // ZELVANOR_STEPS gives the recorder its file, relative to work/, where the program runs.
    ASSERT_EQ(runTool(folder, {"./traced"}, {"ZELVANOR_STEPS=steps.jsonl"}), 0) << readFile(folder.base / "err");
    EXPECT_EQ(readFile(folder.base / "out"), printed);
    std::vector<std::string> got, want;
    for (const Step& s : parseSteps(readFile(folder.work / "steps.jsonl"))) {
        // The name expected is that of the function main calls, also for a read that happens in a
        // helper, a lambda, a class or a user's operator>>.
        EXPECT_EQ(s.reader, "reader");
        got.push_back(shown(s));
    }
    for (const Want& w : c.reads)
        want.push_back(std::to_string(lineOf(lf, w.code)) + " " + w.rest);
    // Whole lists are compared, so a read that is missing, recorded twice or out of order fails as
    // much as one with a wrong value.
    EXPECT_EQ(got, want);
}

TEST_P(Sources, WrappedOrRefused)
{
    // The macro is always defined, but may be empty; that is how a build without the rewriter says
    // so. GTEST_SKIP returns here, before anything tries to run an empty program name.
    if (std::string(ZELVANOR_REWRITER).empty())
        GTEST_SKIP() << NO_REWRITER;
    const SourceCase& c = SOURCES[GetParam()];
    SCOPED_TRACE(c.name);
    checkSource(c, false);
    checkSource(c, true);
}

// The range leaves out its end, so it covers 0 to the last row, and a row added to SOURCES is run
// without a change here.
INSTANTIATE_TEST_SUITE_P(Rewrite, Sources, ::testing::Range<std::size_t>(0, std::size(SOURCES)));

// The recorder's own cases: each read's line of the steps file exactly, after its reader and line.
struct RecorderCase {
    // Unlike a SourceCase, such a row can't be refused, and its expected lines are raw JSON. What
    // a Want's rest holds here is everything after the line number's comma, up to and including
    // the closing brace.
    const char* name;
    std::string code;
    std::string input;
    std::vector<Want> lines;  // code on the read's line, then the rest of its JSON line
    // Also the value given in ZELVANOR_STEPS, so the row with letters beyond ASCII checks that the
    // recorder opens a name of such bytes unchanged.
    const char* steps;        // the steps file's name
};

// Words are stored in base64 and numbers as they are. The first row has all three paddings: a
// gives YQ==, ab gives YWI= and abc gives YWJj. good is false as soon as another flag is set, so
// the last word has good false and eof true while fail stays false: the read worked but met the
// end. In the row with the broken buffer, operator>> catches the exception and sets bad, and fail
// is then true too, as fail() reports both.
const RecorderCase RECORDED[] = {
    {"words of one, two and three bytes, in base64 with its padding",
     "void reader(std::string filename, std::string& s)\n{\n" + OPEN +
         "    std::string a, b;\n    in >> a;\n    in >> b;\n    in >> s;\n}\n",
     "a ab abc",
     {{"in >> a;", R"("read":">>","stream":"file","from":0,"to":1,"stored":"YQ==","good":true,"eof":false,"fail":false,"bad":false})"},
      {"in >> b;", R"("read":">>","stream":"file","from":1,"to":4,"stored":"YWI=","good":true,"eof":false,"fail":false,"bad":false})"},
      {"in >> s;", R"("read":">>","stream":"file","from":4,"to":8,"stored":"YWJj","good":false,"eof":true,"fail":false,"bad":false})"}},
     "steps.jsonl"},
    {"zero and a negative number",
     "void reader(std::string filename, std::string& s)\n{\n" + OPEN +
         "    int zero = 1, negative = 0;\n    in >> zero;\n    in >> negative;\n    s = std::to_string(zero + negative);\n}\n",
     "0 -12\n",
     {{"in >> zero;", R"("read":">>","stream":"file","from":0,"to":1,"stored":0,"good":true,"eof":false,"fail":false,"bad":false})"},
      {"in >> negative;", R"("read":">>","stream":"file","from":1,"to":5,"stored":-12,"good":true,"eof":false,"fail":false,"bad":false})"}},
     "steps.jsonl"},
    {"a read that fails in the stream's buffer sets bad",
     "struct Broken : std::streambuf {\n    int_type underflow() override { throw 1; }\n};\n"
     "void reader(std::string filename, std::string& s)\n{\n" + OPEN +
         "    Broken broken;\n    std::istream damaged(&broken);\n    damaged >> s;\n}\n",
     "",
     {{"damaged >> s;", R"("read":">>","stream":"file","from":0,"to":0,"stored":"","good":false,"eof":false,"fail":true,"bad":true})"}},
     "steps.jsonl"},
    {"a steps file whose name has letters beyond ASCII",
     "void reader(std::string filename, std::string& s)\n{\n" + OPEN + "    in >> s;\n}\n", "\xc3\xa1",
     {{"in >> s;", R"("read":">>","stream":"file","from":0,"to":2,"stored":"w6E=","good":false,"eof":true,"fail":false,"bad":false})"}},
     "l\xc3\xa9p\xc3\xa9sek.jsonl"},
    {"a word after a >> and a getline, and a string stream over that line",
     "void reader(std::string filename, std::string& s)\n{\n" + OPEN +
         "    int n = 0;\n    std::string rest, t;\n    in >> n;\n    std::getline(in, rest);\n    in >> s;\n"
         "    std::istringstream words(rest);\n    words >> t;\n}\n",
     "3 x\nab cd\n",
     {{"in >> n;", R"("read":">>","stream":"file","from":0,"to":1,"stored":3,"good":true,"eof":false,"fail":false,"bad":false})"},
      {"std::getline(in, rest);", R"("read":"getline","stream":"file","from":1,"to":4,"stored":"IHg=","good":true,"eof":false,"fail":false,"bad":false})"},
      {"in >> s;", R"("read":">>","stream":"file","from":4,"to":6,"stored":"YWI=","good":true,"eof":false,"fail":false,"bad":false})"},
      {"words >> t;", R"("read":">>","stream":"string","from":1,"to":3,"stored":"eA==","good":false,"eof":true,"fail":false,"bad":false})"}},
     "steps.jsonl"},
    {"a string stream over other text after a >> and a getline, at its own positions",
     "void reader(std::string filename, std::string& s)\n{\n" + OPEN +
         "    int n = 0;\n    std::string rest;\n    in >> n;\n    std::getline(in, rest);\n"
         "    std::istringstream words(\"yz\");\n    words >> s;\n}\n",
     "3 x\nab\n",
     {{"in >> n;", R"("read":">>","stream":"file","from":0,"to":1,"stored":3,"good":true,"eof":false,"fail":false,"bad":false})"},
      {"std::getline(in, rest);", R"("read":"getline","stream":"file","from":1,"to":4,"stored":"IHg=","good":true,"eof":false,"fail":false,"bad":false})"},
      {"words >> s;", R"("read":">>","stream":"text","from":0,"to":2,"stored":"eXo=","good":false,"eof":true,"fail":false,"bad":false})"}},
     "steps.jsonl"},
};

// Takes an index into RECORDED, in the same way as Sources does for its table.
class Recorded : public ::testing::TestWithParam<std::size_t> {};

TEST_P(Recorded, ExactSteps)
{
    if (std::string(ZELVANOR_REWRITER).empty())
        GTEST_SKIP() << NO_REWRITER;
    const RecorderCase& c = RECORDED[GetParam()];
    SCOPED_TRACE(c.name);
    // Only LF here, and the plain program isn't built: these rows are about what the recorder
    // writes, not about the copy.
    const std::string source = PRELUDE + c.code + MAIN;
    Folder folder;
    writeFile(folder.work / "main.cpp", source);
    writeFile(folder.work / "in.txt", c.input);
    ASSERT_EQ(runTool(folder, {ZELVANOR_REWRITER, "main.cpp", "copy.cpp"}), 0) << readFile(folder.base / "err");
    std::optional<std::string> errors = build(folder, "copy.cpp '" ZELVANOR_TRACE "/steps.cpp'", "traced");
    ASSERT_FALSE(errors) << *errors;
    ASSERT_EQ(runTool(folder, {"./traced"}, {"ZELVANOR_STEPS="s + c.steps}), 0) << readFile(folder.base / "err");
    std::string want;
    // Builds the whole file as text, one object to a line with a line end after each. The order of
    // the keys and the absence of blanks are thus part of what is tested, and a change to either
    // in the recorder must be made in these rows too.
    for (const Want& w : c.lines)
        want += "{\"reader\":\"reader\",\"line\":" + std::to_string(lineOf(source, w.code)) + "," + w.rest + "\n";
    EXPECT_EQ(readFile(folder.work / c.steps), want);
}

INSTANTIATE_TEST_SUITE_P(Recorder, Recorded, ::testing::Range<std::size_t>(0, std::size(RECORDED)));

// The command line's errors, each with exit status 1 and a message; and the index it writes.
TEST(Rewrite, CommandLine)
{
    if (std::string(ZELVANOR_REWRITER).empty())
        GTEST_SKIP() << NO_REWRITER;
    const std::string source = PRELUDE + "void reader(std::string filename, std::string& s)\n{\n" + OPEN +
                               "    in >> s;\n}\n" + MAIN;
    // words holds only the arguments after the program's name. The rows that can't write name a
    // folder, no/, that isn't there.
    struct {
        const char* name;
        std::vector<std::string> words;
        const char* err;
    } cases[] = {
        {"no arguments", {}, "usage: zelvanor-rewrite SOURCE COPY [--index INDEX]\n"},
        {"one argument", {"main.cpp"}, "usage: zelvanor-rewrite SOURCE COPY [--index INDEX]\n"},
        {"a source that can't be read", {"missing.cpp", "copy.cpp"}, "missing.cpp: can't be read\n"},
        {"a copy that can't be written", {"main.cpp", "no/copy.cpp"}, "no/copy.cpp: can't be written\n"},
        {"an index that can't be written", {"main.cpp", "copy.cpp", "--index", "no/index.json"},
         "no/index.json: can't be written\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Folder folder;
        // Written for every row, so that the rows about the copy and the index get past reading
        // the source, and missing.cpp fails for its own name only.
        writeFile(folder.work / "main.cpp", source);
        std::vector<std::string> words = {ZELVANOR_REWRITER};
        words.insert(words.end(), c.words.begin(), c.words.end());
        EXPECT_EQ(runTool(folder, words), 1);
        // The whole of standard error is compared, so any further output beside the one message
        // fails the row.
        EXPECT_EQ(readFile(folder.base / "err"), c.err);
    }
    Folder folder;
    writeFile(folder.work / "main.cpp", source);
    ASSERT_EQ(runTool(folder, {ZELVANOR_REWRITER, "main.cpp", "copy.cpp", "--index", "index.json"}), 0);
    std::string index = readFile(folder.work / "index.json");
    // The call in main: which reader it names, the file it hands over and the line of the call.
    // Looked for as a piece of the index, so other entries and the layout around it are free, but
    // the blanks inside the object are not.
    EXPECT_NE(index.find(R"({"name": "reader", "file": "in.txt", "line": 15})"), std::string::npos) << index;
    // The read itself, with the function it stands in. Its line is that of the source and not of
    // the copy.
    EXPECT_NE(index.find(R"({"line": 10, "read": ">>", "function": "reader"})"), std::string::npos)
        << index;
}

}  // namespace

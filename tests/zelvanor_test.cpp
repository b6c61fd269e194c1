// Black-box tests of zelvanor: each case lays out the five input files in a
// fresh folder, runs the program there and compares standard output, standard
// error, both on one shared file, and the exit status, byte for byte.

#include "harness.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// --- One table a reader ---------------------------------------------------

TEST(GetStringFromFile, Table)
{
    check(0, {
        {"first word", "  alma korte", "alma\n\n", "", 0},
        {"word at the end of a line", "alma\r\nkorte\r\n", "alma\n\n", "", 0},
        {"empty file", "", "\n\n", "", 0},
        {"only the six whitespace bytes", " \t\n\v\f\r", "\n\n", "", 0},
        {"NUL, byte 26 and bytes 128 to 255 belong to words",
         "\x1a"s + "\0"s + "\x85\xa0\xe9,;!\n", "\x1a"s + "\0"s + "\x85\xa0\xe9,;!\n\n", "", 0},
        {"missing file", std::nullopt, "", MISSING, 1},
    });
}

TEST(GetArrayFromFileN, Table)
{
    check(1, {
        {"declared count, then words over several lines", "4\na b\n\n c\td", "4\na; b; c; d; \n\n", "", 0},
        {"CR LF line ends", "2\r\nx\r\ny\r\n", "2\nx; y; \n\n", "", 0},
        {"whitespace before the count, sign, text after it", " \t+2 apples\nx y", "2\nx; y; \n\n", "", 0},
        {"words after the declared count are left", "2\na b c d e", "2\na; b; \n\n", "", 0},
        {"count 0", "0\nx", "0\n\n\n", "", 0},
        {"count 0 ending in CR LF", "0\r\nx", "0\n\n\n", "", 0},
        {"count 100", "100\n" + numbered(100, "w", " "), "100\n" + numbered(100, "w", "; ") + "\n\n", "", 0},
        {"negative count reads nothing", "-3\nx y z", "-3\n\n\n", "", 0},
        {"negative count over more words than fit", "-1\n" + numbered(150, "w", " "), "-1\n\n\n", "", 0},
        {"smallest int", "-2147483648\nx", "-2147483648\n\n\n", "", 0},
        {"fewer words than declared", "5\na b c", "3\na; b; c; \n\n", fewer(5, 3), 0},
        {"fewer words, final line end", "4\na b c\n", "3\na; b; c; \n\n", fewer(4, 3), 0},
        {"only the count", "3", "0\n\n\n", fewer(3, 0), 0},
        {"count 101", "101\nx", "", size("101"), 1},
        {"count 00", "00\nx", "", size("00"), 1},
        {"count 0 after a blank", " 0\n", "", size(" 0"), 1},
        {"count 0 before a blank", "0 \n", "", size("0 "), 1},
        {"count 0 with text", "0 apples\n", "", size("0 apples"), 1},
        {"count 0 and a CR that ends the file", "0\r", "", size("0\r"), 1},
        {"not a number, CR LF dropped from the echo", "abc\r\nx", "", size("abc"), 1},
        {"empty first line", "\n1\nx", "", size(""), 1},
        {"empty file", "", "", size(""), 1},
        {"beyond the int range", "2147483648\nx", "", size("2147483648"), 1},
        {"below the int range", "-2147483649\nx", "", size("-2147483649"), 1},
        {"far beyond the int range", "99999999999999999999999\nx", "", size("99999999999999999999999"), 1},
        {"missing file", std::nullopt, "", MISSING, 1},
    });
}

TEST(GetArrayFromFile, Table)
{
    check(2, {
        {"words over lines", "a b\nc", "3\na; b; c; \n\n", "", 0},
        {"final line end", "a b\nc\n", "3\na; b; c; \n\n", "", 0},
        {"every whitespace byte separates", "a\tb\vc\fd\re\r\nf  g", "7\na; b; c; d; e; f; g; \n\n", "", 0},
        {"empty file", "", "0\n\n\n", "", 0},
        {"blank lines only", "\n  \n\t\r\n", "0\n\n\n", "", 0},
        {"100 words", numbered(100, "w", "\n"), "100\n" + numbered(100, "w", "; ") + "\n\n", "", 0},
        {"101 words", numbered(101, "w", " "), "100\n" + numbered(100, "w", "; ") + "\n\n", MORE, 0},
        {"missing file", std::nullopt, "", MISSING, 1},
    });
}

TEST(GetArraysFromFileNM, Table)
{
    const std::string abcdef = "2\n3\na; b; c; \nd; e; f; \n\n";
    check(3, {
        {"two lines of three", "2 3\na b c\nd e f\n", abcdef, "", 0},
        {"all on one line", "2 3\na b c d e f", abcdef, "", 0},
        {"one word a line", "2 3\na\nb\nc\nd\ne\nf\n", abcdef, "", 0},
        {"blank lines before the header, CR LF", "\r\n\n 2 3\r\na b c\r\nd e f\r\n", abcdef, "", 0},
        {"text after the column count", "2 3 extra\na b c d e f", abcdef, "", 0},
        {"the file ends inside the last row", "2 3\nd e f a b", "2\n3\nd; e; f; \na; b; ; \n\n", "", 0},
        {"fewer rows", "3 2\na b", "1\n2\na; b; \n\n", fewer(3, 1), 0},
        {"fewer rows, final line end", "3 2\na b\n", "1\n2\na; b; \n\n", fewer(3, 1), 0},
        {"two rows of three", "3 2\na b\nc d\n", "2\n2\na; b; \nc; d; \n\n", fewer(3, 2), 0},
        {"only the header", "2 3", "0\n3\n\n", fewer(2, 0), 0},
        {"only the header and its line end", "2 3\n", "0\n3\n\n", fewer(2, 0), 0},
        {"no rows", "0 5\n", "0\n5\n\n", "", 0},
        {"negative row count", "-1 5\na", "-1\n5\n\n", "", 0},
        {"negative row count over more rows than fit", "-1 2\n" + times(150, "a b\n"), "-1\n2\n\n", "", 0},
        {"negative column count", "3 -2\n", "3\n-2\n\n\n\n\n", "", 0},
        {"negative column count, no line end", "3 -2", "1\n-2\n\n\n", fewer(3, 1), 0},
        {"full grid", "100 100\n" + times(100, numbered(100, "w", " ") + "\n"),
         "100\n100\n" + times(100, numbered(100, "w", "; ") + "\n") + "\n", "", 0},
        {"empty file", "", "", size("0"), 1},
        {"row count not a number", "x 2\na b", "", size("0"), 1},
        {"row count 101", "101 2\n", "", size("101"), 1},
        {"row count beyond the int range", "2147483648 1\na", "", size("0"), 1},
        {"row count below the int range", "-2147483649 1\na", "", size("0"), 1},
        {"column count 150", "2 150\n", "", size(" 150"), 1},
        {"column count 0", "2 0\n", "", size(" 0"), 1},
        {"column count 0, CR LF", "2 0\r\n", "", size(" 0"), 1},
        {"column count on the next line", "2\n3\na b c", "", size(""), 1},
        {"column count not a number", "2 three\n", "", size(" three"), 1},
        {"column count beyond the int range", "1 2147483648\na", "", size(" 2147483648"), 1},
        {"missing file", std::nullopt, "", MISSING, 1},
    });
}

TEST(GetArraysFromFile, Table)
{
    const std::string xyz = "2\n2\nx; y; \nz; ; \n\n";
    const std::string w100 = numbered(100, "w", "; ");
    check(4, {
        {"two lines", "x y\nz", xyz, "", 0},
        {"final line end", "x y\nz\n", xyz, "", 0},
        {"CR LF line ends", "x y\r\nz\r\n", xyz, "", 0},
        {"empty line is a row", "a\n\nb c", "3\n2\na; ; \n; ; \nb; c; \n\n", "", 0},
        {"line of blanks is a row", "a\n \t\r\nb", "3\n1\na; \n; \nb; \n\n", "", 0},
        {"a lone CR separates words", "a\rb\n", "1\n2\na; b; \n\n", "", 0},
        {"empty file", "", "0\n0\n\n", "", 0},
        {"one line end", "\n", "1\n0\n\n\n", "", 0},
        {"100 lines", numbered(100, "r", "\n"), "100\n1\n" + numbered(100, "r", "; \n") + "\n", "", 0},
        {"101 lines", numbered(101, "r", "\n"), "100\n1\n" + numbered(100, "r", "; \n") + "\n", MORE, 0},
        {"an empty 101st line", numbered(100, "r", "\n") + "\n",
         "100\n1\n" + numbered(100, "r", "; \n") + "\n", MORE, 0},
        {"100 words on a line", numbered(100, "w", " ") + "\nz", "2\n100\n" + w100 + "\nz; " + times(99, "; ") + "\n\n", "", 0},
        {"101 words on a line", numbered(101, "w", " ") + "\nz", "2\n100\n" + w100 + "\nz; " + times(99, "; ") + "\n\n", MORE, 0},
        {"too many lines and words: one warning", times(101, numbered(101, "w", " ") + "\n"),
         "100\n100\n" + times(100, w100 + "\n") + "\n", MORE, 0},
        {"missing file", std::nullopt, "", MISSING, 1},
    });
}

// --- Around the readers ---------------------------------------------------

// The files in examples/, with a line on standard input or none at all.
TEST(Driver, WorkedExample)
{
    const std::pair<const char*, const char*> inputs[] = {
        {"a line", "\n"}, {"a line with CR LF", "\r\n"}, {"nothing", ""}};
    for (const auto& [name, input] : inputs) {
        SCOPED_TRACE(std::string("standard input: ") + name);
        Folder folder;
        layOut(folder);
        Result r = run(folder, input);
        Expected want = expected(worked());
        EXPECT_EQ(r.out, want.out);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 0);
    }
}

// Puts what make makes in place of each reader's file in turn: every reader must
// end the run like a missing file.
void checkUnreadable(void (*make)(const fs::path&))
{
    for (std::size_t k = 0; k < 5; ++k) {
        SCOPED_TRACE(READERS[k].file);
        Folder folder;
        layOut(folder);
        fs::remove(folder.work / READERS[k].file);
        make(folder.work / READERS[k].file);
        Result r = run(folder, "\n");
        Expected want = failingAt(k, MISSING);
        EXPECT_EQ(r.out, want.out);
        EXPECT_EQ(r.err, want.err);
        EXPECT_EQ(r.status, 1);
    }
}

TEST(Driver, DirectoryInPlaceOfAFile)
{
    checkUnreadable([](const fs::path& file) { fs::create_directory(file); });
}

// A file that opens but fails on its first read: /proc/self/mem has nothing at offset 0.
TEST(Driver, ReadFailure)
{
    if (readErrorsAsEnd())
        GTEST_SKIP() << "this build's standard library reports a failed read as the end of the file";
    if (underNode())
        GTEST_SKIP() << "under node a failed read is whatever node's file system reports: here the end of the file";
    checkUnreadable([](const fs::path& file) { fs::create_symlink("/proc/self/mem", file); });
}

// The closing text reaches a pipe while the program waits for its line, and one
// line end on a standard input that stays open ends the run at once: the pause
// takes a line, not a word.
TEST(Driver, PauseTakesOneLine)
{
    Folder folder;
    layOut(folder);
    int input[2], output[2];
    ASSERT_EQ(pipe(input), 0);
    ASSERT_EQ(pipe(output), 0);
    pid_t pid = start(folder, input[0], output[1], output[1]);
    close(output[1]);

    // The output is read until it is all there, or the program has ended (its pidfd turns
    // readable) and the pipe holds no more: what an ended program wrote is in the pipe, and
    // the pipe's other end may outlive it in a process it started (a launcher's helper, say).
    // So a program that prints less fails at once, not at the 60 s cap.
    std::string got;
    std::string want = expected(worked()).out;
    char buffer[4096];
    int exited = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    pollfd ready[2] = {{output[0], POLLIN, 0}, {exited, POLLIN, 0}};
    while (got.size() < want.size() && poll(ready, 2, 60000) > 0 && ready[0].revents != 0) {
        ssize_t n = read(output[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        got += lineEnds(std::string(buffer, static_cast<std::size_t>(n)));
    }
    if (exited >= 0)
        close(exited);
    EXPECT_EQ(got, want);

    ASSERT_EQ(write(input[1], "\n", 1), 1);
    EXPECT_EQ(finishWithin(pid, 60), 0) << "one line end did not end the pause";
    int unread = -1;
    EXPECT_EQ(ioctl(input[0], FIONREAD, &unread), 0);
    EXPECT_EQ(unread, 0) << "the program ended without reading its line";
    // The program has ended: anything more it wrote is in the pipe, so the read need not wait
    fcntl(output[0], F_SETFL, O_NONBLOCK);
    EXPECT_LE(read(output[0], buffer, sizeof buffer), 0) << "output after the line was read";
    close(input[0]);
    close(input[1]);
    close(output[0]);
}

// Standard output that can't be written never ends in exit status 0.
TEST(Driver, OutputFailure)
{
    struct {
        const char* name;
        Streams streams;
        bool strMissing;
        std::string err;
    } cases[] = {
        {"/dev/full", Streams::Full, false, OUTPUT_FAILED},
        {"/dev/full and a missing file", Streams::Full, true, MISSING},
        {"closed", Streams::Closed, false, OUTPUT_FAILED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.streams == Streams::Closed && underNode())
            GTEST_SKIP() << "node puts /dev/null in place of a closed standard output, so writing to it succeeds";
        Folder folder;
        layOut(folder);
        if (c.strMissing)
            fs::remove(folder.work / READERS[0].file);
        Result r = run(folder, "\n", c.streams);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.status, 1);
    }
}

// --- Injected faults ------------------------------------------------------

// One fault: the bytes of reader k's file, and the fault injected into its run
// ("NAME=value" for tests/faults.c).
struct Fault {
    const char* name;
    std::size_t reader;
    std::string input;
    std::string fault;
};

// Runs each fault with the faults library preloaded, the other files as in the
// worked example: the run must end in that reader with err.
void checkFaults(const std::vector<Fault>& cases, const std::string& err)
{
    for (const Fault& c : cases) {
        SCOPED_TRACE(c.name);
        Folder folder;
        layOut(folder);
        writeFile(folder.work / READERS[c.reader].file, c.input);
        folder.environment = {"LD_PRELOAD=" + faults(), c.fault};
        expectRun(folder, failingAt(c.reader, err));
    }
}

const char* const NO_FAULTS =
    "faults are injected by preloading a library, which this build can't take";

// failRead(k, bytes): reads of reader k's file fail after its first bytes
std::string failRead(std::size_t k, int bytes)
{
    return "ZELVANOR_FAIL_READ="s + READERS[k].file + ":" + std::to_string(bytes);
}

// A read that fails part-way through a file, at each reading step of each
// reader, ends the run like a file that can't be read at all; taken for the
// end of the file, each would pass a damaged file off as a short one.
TEST(Faults, ReadFailsPartWay)
{
    if (faults().empty())
        GTEST_SKIP() << NO_FAULTS;
    if (readErrorsAsEnd())
        GTEST_SKIP() << "this build's standard library reports a failed read as the end of the file";
    const std::string list = "3\nred green blue\n", grid = "2 3\na b c\nd e f\n";
    checkFaults({
        {"single word: inside the word", 0, "apple pear", failRead(0, 3)},
        {"counted list: inside the count's line", 1, list, failRead(1, 1)},
        {"counted list: inside the words", 1, list, failRead(1, 6)},
        {"free list: inside the words", 2, "one two\nthree\n", failRead(2, 5)},
        {"counted grid: inside the row count", 3, "23 3\na b c\n", failRead(3, 1)},
        {"counted grid: before the column count", 3, grid, failRead(3, 2)},
        {"counted grid: inside the rows", 3, grid, failRead(3, 7)},
        {"line grid: a later line", 4, "x y\nz\n", failRead(4, 4)},
    }, MISSING);
}

// A read that would fail past everything a reader reads: the reader never
// meets it, and the run goes on as with a sound file, warning and all.  A file
// stream reads ahead of what it hands out, a buffer at a time (libstdc++'s
// filebuf asks read() for BUFSIZ - 1 bytes, 8191 here, whenever its buffer
// runs dry), so the failure is placed 64 KiB past the last byte each reader
// takes, beyond the reach of any stream buffer, and the file goes on for
// another 64 KiB after it: a reader that read on would meet it.
TEST(Faults, ReadFailsPastWhatIsRead)
{
    if (faults().empty())
        GTEST_SKIP() << NO_FAULTS;
    if (readErrorsAsEnd())
        GTEST_SKIP() << "this build's standard library reports a failed read as the end of the file";
    struct {
        const char* name;
        std::size_t reader;
        std::string read;  // what the reader takes of its file
        Share share;
    } cases[] = {
        {"single word: after its word", 0, "apple\n", {"apple\n\n", "", 0}},
        {"counted list: after its last declared word", 1, "3\nred green blue\n",
         {"3\nred; green; blue; \n\n", "", 0}},
        {"free list: after its 101st word", 2, numbered(101, "w", " "),
         {"100\n" + numbered(100, "w", "; ") + "\n\n", MORE, 0}},
        {"counted grid: after its last declared row", 3, "2 3\na b c\nd e f\n",
         {"2\n3\na; b; c; \nd; e; f; \n\n", "", 0}},
        {"line grid: after its 101st line", 4, numbered(101, "r", "\n"),
         {"100\n1\n" + numbered(100, "r", "; \n") + "\n", MORE, 0}},
    };
    const int reach = 64 << 10;
    const std::string rest = times(2 * reach / 4, "pad\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Folder folder;
        layOut(folder);
        writeFile(folder.work / READERS[c.reader].file, c.read + rest);
        folder.environment = {"LD_PRELOAD=" + faults(),
                              failRead(c.reader, static_cast<int>(c.read.size()) + reach)};
        std::vector<Share> shares = worked();
        shares[c.reader] = c.share;
        expectRun(folder, expected(shares));
    }
}

// Memory that runs out, for the grids or for a word or a line that can't be
// held, ends the run with its own message wherever it happens.
TEST(Faults, MemoryRunsOut)
{
    if (faults().empty())
        GTEST_SKIP() << NO_FAULTS;
    {
        SCOPED_TRACE("the grids' storage");
        Folder folder;
        layOut(folder);
        folder.environment = {"LD_PRELOAD=" + faults(), "ZELVANOR_FAIL_ALLOC=200000"};
        Result r = run(folder, "\n");
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, NO_MEMORY);
        EXPECT_EQ(r.status, 1);
    }
    // Words and lines of 4 MiB where no more than 1 MiB can be had at once.
    const std::string limit = "ZELVANOR_FAIL_ALLOC=" + std::to_string(1 << 20);
    const std::string word(4 << 20, 'w'), line = times(1 << 20, "ab ") + "\n";
    checkFaults({
        {"single word", 0, word, limit},
        {"counted list: the count's line", 1, "1" + line, limit},
        {"counted list: a word", 1, "1\n" + word, limit},
        {"free list: a word", 2, "a " + word, limit},
        {"counted grid: a word", 3, "1 2\na " + word, limit},
        {"line grid: a line", 4, "x y\n" + line, limit},
    }, NO_MEMORY);
}

}  // namespace

#pragma once

// What the black-box tests of zelvanor share: running the built program in a
// fresh folder and catching its standard streams, what it must print, and the
// table runner that compares the two.
//
// The program to run, and how, default to the build that tests/CMakeLists.txt
// chose (ZELVANOR_PLATFORM); the environment can name another:
//   ZELVANOR_PROGRAM   path of the program
//   ZELVANOR_LAUNCHER  words put in front of it, split at blanks (e.g. wine)
//   ZELVANOR_CRLF      1 when the program ends its lines with CR LF (Windows);
//                      each CR LF it writes then reads as one line end
//   ZELVANOR_READ_ERRORS_AS_END  1 when the program's standard library reports a
//                      failed read as the end of the file (libc++ does), so
//                      that the read-failure cases can't be checked
//   ZELVANOR_FAULTS    the library of injected faults (tests/faults.c) to
//                      preload into the program, or empty where it can't be
//   ZELVANOR_NODE      1 when the program runs under node (the WebAssembly
//                      build), whose file system and standard streams can't
//                      give the native answer for a read that fails or for a
//                      closed standard output, so those cases are skipped
//   ZELVANOR_STEPS     the file, relative to the program's folder, into which
//                      zelvanor-steps writes its reads; when it is set, the
//                      program is zelvanor-steps of this build, and the reader
//                      tables check its reads too (steps.h)

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "steps.h"

namespace fs = std::filesystem;
using namespace std::string_literals;


// --- Settings -------------------------------------------------------------

inline std::string setting(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : fallback;
}

inline std::string stepsFile()
{
    return setting("ZELVANOR_STEPS", "");
}

inline fs::path program()
{
    return fs::absolute(setting("ZELVANOR_PROGRAM", stepsFile().empty() ? ZELVANOR_PROGRAM : ZELVANOR_STEPS_PROGRAM));
}

// The words that start path: the launcher's, then the program's.
inline std::vector<std::string> command(const fs::path& path)
{
    std::vector<std::string> words;
    std::istringstream launcher(setting("ZELVANOR_LAUNCHER", ZELVANOR_LAUNCHER));
    for (std::string word; launcher >> word;)
        words.push_back(word);
    words.push_back(path.string());
    return words;
}

inline bool crlf()
{
    return setting("ZELVANOR_CRLF", ZELVANOR_CRLF ? "1" : "0") == "1";
}

inline bool readErrorsAsEnd()
{
    return setting("ZELVANOR_READ_ERRORS_AS_END", ZELVANOR_READ_ERRORS_AS_END ? "1" : "0") == "1";
}

inline std::string faults()
{
    return setting("ZELVANOR_FAULTS", ZELVANOR_FAULTS);
}

inline bool underNode()
{
    return setting("ZELVANOR_NODE", ZELVANOR_NODE ? "1" : "0") == "1";
}

// --- Running the program --------------------------------------------------

// A fresh folder: work/ is the program's current directory, the files that
// feed and catch its standard streams lie beside it.  The program run there
// is the one under test, unless a test names another, with environment
// ("NAME=value") added to its own.
struct Folder {
    fs::path base;
    fs::path work;
    fs::path program = ::program();
    std::vector<std::string> environment;
    Folder()
    {
        std::string name = (fs::temp_directory_path() / "zelvanor-XXXXXX").string();
        base = mkdtemp(name.data());
        work = base / "work";
        fs::create_directory(work);
    }
    ~Folder() { fs::remove_all(base); }
};

inline void writeFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Reads the program's line ends back as "\n".
inline std::string lineEnds(std::string text)
{
    if (!crlf())
        return text;
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            out += text[i];
    return out;
}

// The most bytes a program under test may write into one file, set in its process before it
// starts: a recorder that runs away fills its steps file up to here and is then ended by the
// system (SIGXFSZ), so that its test fails instead of filling the disk.
inline void limitFiles()
{
    const rlim_t most = 64 << 20;
    rlimit limit{most, most};
    setrlimit(RLIMIT_FSIZE, &limit);
}

// Starts the command words in folder's work/, with environment added to the
// tests' own and the given descriptors as its standard streams; a descriptor of
// -1 leaves that stream closed.
inline pid_t spawn(const Folder& folder, std::vector<std::string> words, std::vector<std::string> environment,
                   int in, int out, int err)
{
    pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        for (std::string& variable : environment)
            putenv(variable.data());
        if (chdir(folder.work.c_str()) != 0)
            _exit(126);
        int fds[3] = {in, out, err};
        int copies[3];
        for (int i = 0; i < 3; ++i)
            copies[i] = fds[i] < 0 ? -1 : fcntl(fds[i], F_DUPFD, 10);
        for (int i = 0; i < 3; ++i) {
            if (copies[i] < 0)
                close(i);
            else
                dup2(copies[i], i);
        }
        for (int fd = 3; fd < 1024; ++fd)
            close(fd);
        limitFiles();
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

// Starts folder's program in its work/ with the given descriptors as its
// standard streams; a descriptor of -1 leaves that stream closed.
inline pid_t start(const Folder& folder, int in, int out, int err)
{
    return spawn(folder, command(folder.program), folder.environment, in, out, err);
}

inline int finish(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Like finish, but gives up on a program that has not ended within seconds:
// it is killed, and the result is -1.
inline int finishWithin(pid_t pid, int seconds)
{
    int exited = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    pollfd ended = {exited, POLLIN, 0};
    bool inTime = exited >= 0 && poll(&ended, 1, seconds * 1000) == 1;
    if (exited >= 0)
        close(exited);
    if (!inTime)
        kill(pid, SIGKILL);
    int status = finish(pid);
    return inTime ? status : -1;
}

struct Result {
    std::string out;
    std::string err;
    int status;
};

// Where the program's standard output and standard error go.
enum class Streams {
    Apart,   // two files
    Shared,  // one file, into Result::out, as on a console
    Full,    // standard output on /dev/full, standard error on a file
    Closed,  // standard output closed, standard error on a file
};

// Runs the program in folder with input on standard input.
inline Result run(const Folder& folder, const std::string& input, Streams streams = Streams::Apart)
{
    writeFile(folder.base / "in", input);
    const fs::path outFile = folder.base / "out", errFile = folder.base / "err";
    auto create = [](const fs::path& path) { return open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644); };
    int in = open((folder.base / "in").c_str(), O_RDONLY);
    int out = streams == Streams::Full ? open("/dev/full", O_WRONLY)
              : streams == Streams::Closed ? -1
                                           : create(outFile);
    int err = streams == Streams::Shared ? out : create(errFile);
    int status = finish(start(folder, in, out, err));
    close(in);
    if (out >= 0)
        close(out);
    if (err != out)
        close(err);
    Result result{"", "", status};
    if (streams == Streams::Apart || streams == Streams::Shared)
        result.out = lineEnds(readFile(outFile));
    if (streams != Streams::Shared)
        result.err = lineEnds(readFile(errFile));
    return result;
}

// --- What the program prints ----------------------------------------------

inline const std::string MISSING = "Nincs meg a fajl\n";
inline const std::string MORE = "Figyelmeztetes! Tobb elem van, mint 100. A tobbi kimarad.\n";
inline const std::string OUTPUT_FAILED = "Hiba! A kimenet irasa nem sikerult.\n";
inline const std::string NO_MEMORY = "Hiba! Nincs eleg memoria.\n";

inline std::string size(const std::string& text)
{
    return "Hiba! Nem egesz szam vagy nagyobb, mint 100: " + text + "\n";
}

inline std::string fewer(int declared, int got)
{
    return "Figyelmeztetes! Kevesebb elem van. Megadott " + std::to_string(declared) +
           " helyett csak " + std::to_string(got) + " erteket sikerult beolvasni.\n";
}

// numbered(3, "w", " ") is "w1 w2 w3 "
inline std::string numbered(int n, const std::string& prefix, const std::string& suffix)
{
    std::string text;
    for (int i = 1; i <= n; ++i)
        text += prefix + std::to_string(i) + suffix;
    return text;
}

// times(3, "; ") is "; ; ; "
inline std::string times(int n, const std::string& text)
{
    std::string all;
    for (int i = 0; i < n; ++i)
        all += text;
    return all;
}

// The five readers in the order the program runs them: the file each reads,
// the heading before it, and what it prints for its file in examples/, the
// worked example.
struct Reader {
    const char* file;
    const char* heading;
    const char* printed;
};

inline const Reader READERS[5] = {
    {"f_str_in.txt", "getStringFromFile: \n", "apple\n\n"},
    {"f_arrayN_in.txt", "getArrayFromFileN: \n", "3\nred; green; blue; \n\n"},
    {"f_array_in.txt", "getArrayFromFile: \n", "3\none; two; three; \n\n"},
    {"f_arraysNM_in.txt", "getArraysFromFileNM: \n", "2\n3\na; b; c; \nd; e; f; \n\n"},
    {"f_arrays_in.txt", "getArraysFromFile: \n", "2\n2\nx; y; \nz; ; \n\n"},
};

inline const std::string BANNER = "ZELVANOR\n\n";
inline const std::string CLOSING = "\n\n --- Vege --- ";

// One reader's share of a run: what it prints after its heading, what it
// writes on standard error, and the exit status it ends the run with (0: the
// run goes on).
struct Share {
    std::string printed;
    std::string err;
    int status = 0;
};

// The shares of the worked example, the files in examples/.
inline std::vector<Share> worked()
{
    std::vector<Share> shares;
    for (const Reader& reader : READERS)
        shares.push_back({reader.printed, "", 0});
    return shares;
}

// What the program must write for the five readers' shares: standard output,
// standard error, both on one shared file, and the exit status.  The readers
// after one that ends the run do not run.
struct Expected {
    std::string out;
    std::string err;
    std::string shared;
    int status = 0;
};

inline Expected expected(const std::vector<Share>& shares)
{
    Expected e{BANNER, "", BANNER, 0};
    for (std::size_t k = 0; k < shares.size(); ++k) {
        const Share& share = shares[k];
        e.out += READERS[k].heading + share.printed;
        e.err += share.err;
        e.shared += READERS[k].heading + share.err + share.printed;
        if (share.status != 0) {
            e.status = share.status;
            return e;
        }
    }
    e.out += CLOSING;
    e.shared += CLOSING;
    return e;
}

// The worked example, but for reader k, which ends the run with err.
inline Expected failingAt(std::size_t k, const std::string& err)
{
    std::vector<Share> shares = worked();
    shares[k] = {"", err, 1};
    return expected(shares);
}

// Copies the five files of the worked example into the program's folder.
inline void layOut(const Folder& folder)
{
    for (const Reader& reader : READERS)
        fs::copy_file(fs::path(ZELVANOR_EXAMPLES) / reader.file, folder.work / reader.file);
}

// The same, but reader k's file holds input, or is missing when there is none.
inline void layOut(const Folder& folder, std::size_t k, const std::optional<std::string>& input)
{
    layOut(folder);
    fs::path file = folder.work / READERS[k].file;
    fs::remove(file);
    if (input)
        writeFile(file, *input);
}

// Runs folder's program with a line on standard input and compares what it
// writes with want: both streams apart, then on one shared file.
inline void expectRun(const Folder& folder, const Expected& want)
{
    Result apart = run(folder, "\n");
    EXPECT_EQ(apart.out, want.out);
    EXPECT_EQ(apart.err, want.err);
    EXPECT_EQ(apart.status, want.status);
    Result shared = run(folder, "\n", Streams::Shared);
    EXPECT_EQ(shared.out, want.shared);
    EXPECT_EQ(shared.status, want.status);
}

// What each reader of a run in folder read and printed, for checking its steps.
inline std::vector<ReaderRun> readerRuns(const Folder& folder, const std::vector<Share>& shares)
{
    std::vector<ReaderRun> runs;
    for (std::size_t k = 0; k < shares.size(); ++k) {
        std::string heading = READERS[k].heading;
        fs::path file = folder.work / READERS[k].file;
        std::optional<std::string> bytes;
        if (fs::is_regular_file(file))
            bytes = readFile(file);
        runs.push_back({heading.substr(0, heading.find(':')), bytes, shares[k].printed, shares[k].err, shares[k].status});
    }
    return runs;
}

// The line of the source file at path that holds code, which must stand on exactly one line.
inline int lineIn(const fs::path& path, const std::string& code)
{
    std::istringstream source(readFile(path));
    int found = 0, number = 1, count = 0;
    for (std::string line; std::getline(source, line); ++number)
        if (line.find(code) != std::string::npos) {
            found = number;
            ++count;
        }
    EXPECT_EQ(count, 1) << path.string() << " holds " << code << " on " << count << " lines";
    return found;
}

// One step as a line of text: its line, what it stored, and the bits set.
inline std::string shown(const Step& s)
{
    std::string bits = s.good ? " good" : "";
    bits += s.eof ? " eof" : "";
    bits += s.fail ? " fail" : "";
    bits += s.bad ? " bad" : "";
    std::string stored = "\"";
    for (char c : s.stored)
        stored += c == '\n' ? "\\n" : c == '\r' ? "\\r" : std::string(1, c);
    stored += "\"";
    return std::to_string(s.line) + " " + s.read + " " + s.stream + " " + std::to_string(s.from) + "-" +
           std::to_string(s.to) + " " + (s.number ? std::to_string(s.value) : stored) + bits;
}

// --- The tables -----------------------------------------------------------

// One case: the bytes of one reader's file (none: no file), and that reader's
// share of the run.
struct Case {
    std::string name;
    std::optional<std::string> input;
    std::string printed;
    std::string err;
    int status;
};

// Runs every case of one reader's table, the other four files as in the
// worked example, and compares both streams apart and on one shared file.
inline void check(std::size_t reader, const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder folder;
        layOut(folder, reader, c.input);
        std::vector<Share> shares = worked();
        shares[reader] = {c.printed, c.err, c.status};
        expectRun(folder, expected(shares));
        if (!stepsFile().empty())
            checkSteps(readerRuns(folder, shares), readFile(folder.work / stepsFile()));
    }
}

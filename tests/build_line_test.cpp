// The build line for Linux that each README gives a learner with nothing but a
// compiler: run exactly as the README writes it, in the folder it says, by a
// shell whose PATH holds only links to g++ and to the tools that g++ runs (as
// and ld), twice, since a learner runs it again after every change; then the
// program it built runs the worked example there.
//
// README.md and README.hu.md build in try/, the learner's copy of examples/,
// from ../src/main.cpp; the handout's README.txt and README.hu.txt build in the
// handout's folder, beside the sample files, from src/main.cpp.  Each README
// gives the line on the one line that starts with its label, the Markdown
// ones in backticks.

#include "harness.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Where a README's build line is and where it runs.
struct Line {
    const char* name;    // the test's name for the README
    const char* readme;  // the README's path
    const char* label;   // what the line starts with, after any blanks
    const char* work;    // where the learner runs it, below the folder that holds src/
};

const Line LINES[] = {
    {"README_md", ZELVANOR_README, "- **Linux**: ", "try"},
    {"README_txt", ZELVANOR_HANDOUT_README, "Linux: ", "."},
    {"README_hu_md", ZELVANOR_README_HU, "- **Linux**: ", "try"},
    {"README_hu_txt", ZELVANOR_HANDOUT_README_HU, "Linux: ", "."},
};

// The command on readme's one line that starts with label, without the
// backticks around it; a test failure unless there is exactly one such line.
std::string commandAfter(const std::string& readme, const std::string& label)
{
    std::istringstream text(readFile(readme));
    std::vector<std::string> found;
    for (std::string line; std::getline(text, line);) {
        std::size_t start = line.find_first_not_of(' ');
        if (start != std::string::npos && line.compare(start, label.size(), label) == 0)
            found.push_back(line.substr(start + label.size()));
    }
    if (found.size() != 1) {
        ADD_FAILURE() << readme << " has " << found.size() << " lines that start with \"" << label << "\", not one";
        return "";
    }
    std::string command = found[0];
    if (command.size() >= 2 && command.front() == '`' && command.back() == '`')
        command = command.substr(1, command.size() - 2);
    return command;
}

// A folder of links to the build tools, by their own names, for a PATH that
// holds nothing else.
fs::path toolsIn(const fs::path& bin)
{
    fs::create_directory(bin);
    std::istringstream tools(ZELVANOR_BUILD_TOOLS);
    for (std::string tool; std::getline(tools, tool, ':');)
        fs::create_symlink(tool, bin / fs::path(tool).filename());
    return bin;
}

void PrintTo(const Line& line, std::ostream* out)
{
    *out << line.name;
}

// One test a README, so that ctest runs them side by side.
class BuildLine : public testing::TestWithParam<Line> {};

TEST_P(BuildLine, Linux)
{
    if (std::string(ZELVANOR_BUILD_TOOLS).empty())
        GTEST_SKIP() << "g++, as or ld is not installed";
    const Line& line = GetParam();
    const std::string command = commandAfter(line.readme, line.label);
    ASSERT_NE(command, "");
    Folder folder;
    const fs::path top = folder.base / "top";
    fs::create_directories(top / "src");
    fs::copy_file(ZELVANOR_SOURCE, top / "src" / "main.cpp");
    folder.work = top / line.work;
    fs::create_directories(folder.work);
    layOut(folder);
    const fs::path bin = toolsIn(folder.base / "bin"), log = folder.base / "log";
    setenv("ZELVANOR_BUILD_LINE", command.c_str(), 1);
    const std::string shell = "cd '" + folder.work.string() + "' && PATH='" + bin.string() +
                              "' /bin/sh -c \"$ZELVANOR_BUILD_LINE\" >'" + log.string() + "' 2>&1";
    for (int round = 1; round <= 2; ++round)
        ASSERT_EQ(std::system(shell.c_str()), 0) << "run " << round << " of: " << command << "\n" << readFile(log);

    folder.program = folder.work / "zelvanor";
    Result r = run(folder, "\n");
    EXPECT_EQ(r.out, expected(worked()).out);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

INSTANTIATE_TEST_SUITE_P(Readmes, BuildLine, testing::ValuesIn(LINES),
                         [](const testing::TestParamInfo<Line>& info) { return std::string(info.param.name); });

}  // namespace

// The handout archive, as a learner gets it: unpacked into an empty folder, it
// holds one folder named after the program, its version and its platform, with
// the program, the five sample files beside it, the README, the source and,
// where the tree builds it (ZELVANOR_PAGE), the browser page; the program
// started there runs the worked example.  The README names the archive
// as it is.

#include "harness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace {

// The files below dir, as paths relative to it.
std::set<std::string> filesBelow(const fs::path& dir)
{
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (!entry.is_directory())
            files.insert(fs::relative(entry.path(), dir).generic_string());
    return files;
}

TEST(Archive, UnpacksAndRuns)
{
    Folder folder;
    fs::path unpacked = folder.base / "unpacked";
    fs::create_directory(unpacked);
    std::string unpack = "cd '" + unpacked.string() + "' && '" ZELVANOR_CMAKE "' -E tar xf '" ZELVANOR_ARCHIVE "'";
    ASSERT_EQ(std::system(unpack.c_str()), 0) << ZELVANOR_ARCHIVE;
    EXPECT_NE(readFile(ZELVANOR_README).find(fs::path(ZELVANOR_ARCHIVE).filename().string()),
              std::string::npos)
        << "the README names another archive";

    std::set<std::string> top;
    for (const auto& entry : fs::directory_iterator(unpacked))
        top.insert(entry.path().filename().string());
    ASSERT_EQ(top, std::set<std::string>{ZELVANOR_ARCHIVE_FOLDER});
    fs::path handout = unpacked / ZELVANOR_ARCHIVE_FOLDER;
    std::set<std::string> files = {ZELVANOR_ARCHIVE_PROGRAM, "README.md", "src/main.cpp"};
    for (const Reader& reader : READERS)
        files.insert(reader.file);
    if (ZELVANOR_ARCHIVE_PAGE)
        files.insert("index.html");
    EXPECT_EQ(filesBelow(handout), files);

    folder.work = handout;
    folder.program = handout / ZELVANOR_ARCHIVE_PROGRAM;
    Result r = run(folder, "\n");
    EXPECT_EQ(r.out, expected(worked()).out);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

}  // namespace

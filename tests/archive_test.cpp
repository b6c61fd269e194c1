// The handout archive, as a learner gets it: unpacked into an empty folder, it
// holds one folder named after the program, its version and its platform, with
// the program, the five sample files beside it, the handout's own README.txt
// and its Hungarian README.hu.txt, the source and, where the tree builds it (ZELVANOR_PAGE), the browser page;
// the program started there runs the worked example.  The program is
// stripped; the Linux one is statically linked, so that it needs no shared
// library and runs in a root that holds nothing but its folder (the Windows
// one's DLLs are checked by Archive.OnlySystemDlls).  README.md names the
// archive as it is.

#include "harness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace {

// Unpacks the archive into folder.base/unpacked and checks that it holds one
// folder, of the archive's name; that folder.
fs::path unpack(const Folder& folder)
{
    fs::path unpacked = folder.base / "unpacked";
    fs::create_directory(unpacked);
    std::string unpack = "cd '" + unpacked.string() + "' && '" ZELVANOR_CMAKE "' -E tar xf '" ZELVANOR_ARCHIVE "'";
    EXPECT_EQ(std::system(unpack.c_str()), 0) << ZELVANOR_ARCHIVE;
    std::set<std::string> top;
    for (const auto& entry : fs::directory_iterator(unpacked))
        top.insert(entry.path().filename().string());
    EXPECT_EQ(top, std::set<std::string>{ZELVANOR_ARCHIVE_FOLDER});
    return unpacked / ZELVANOR_ARCHIVE_FOLDER;
}

// The files below dir, as paths relative to it.
std::set<std::string> filesBelow(const fs::path& dir)
{
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (!entry.is_directory())
            files.insert(fs::relative(entry.path(), dir).generic_string());
    return files;
}

// What tool prints, on both its streams, about the handout's program; a test
// failure when it fails.
std::string toolSays(const Folder& folder, const std::string& tool, const fs::path& program)
{
    const fs::path said = folder.base / "said";
    std::string line = tool + " '" + program.string() + "' >'" + said.string() + "' 2>&1";
    EXPECT_EQ(std::system(line.c_str()), 0) << line << "\n" << readFile(said);
    return readFile(said);
}

TEST(Archive, UnpacksAndRuns)
{
    Folder folder;
    fs::path handout = unpack(folder);
    EXPECT_NE(readFile(ZELVANOR_README).find(fs::path(ZELVANOR_ARCHIVE).filename().string()),
              std::string::npos)
        << "the README names another archive";
    std::set<std::string> files = {ZELVANOR_ARCHIVE_PROGRAM, "README.txt", "README.hu.txt", "src/main.cpp"};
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

// README.txt and README.hu.txt are those of handout/ with the platform's line
// ends, and speak of nothing that only the repository has.
TEST(Archive, ReadmeForTheFolder)
{
    Folder folder;
    const fs::path handout = unpack(folder);
    const std::pair<const char*, const char*> readmes[] = {{"README.txt", ZELVANOR_HANDOUT_README},
                                                           {"README.hu.txt", ZELVANOR_HANDOUT_README_HU}};
    for (const auto& [name, source] : readmes) {
        std::string readme = readFile(handout / name);
        std::string want;
        for (char c : readFile(source))
            want += c == '\n' && crlf() ? "\r\n" : std::string(1, c);
        EXPECT_EQ(readme, want) << name;
        for (const char* repository : {"examples/", "build/", "try/", "preset", "CONTRIBUTING", "README.md", "README.hu.md", "cmake"})
            EXPECT_EQ(readme.find(repository), std::string::npos) << name << " speaks of " << repository;
    }
}

TEST(Archive, ProgramIsStripped)
{
    Folder folder;
    fs::path program = unpack(folder) / ZELVANOR_ARCHIVE_PROGRAM;
    std::string symbols = toolSays(folder, "'" ZELVANOR_OBJDUMP "' -t", program);
    EXPECT_NE(symbols.find("no symbols"), std::string::npos) << symbols.substr(0, 2000);
}

// No program interpreter, the loader of shared libraries, and no shared
// library needed.
TEST(Archive, StaticallyLinked)
{
    if (std::string(ZELVANOR_READELF).empty())
        GTEST_SKIP() << "not an ELF program: Archive.OnlySystemDlls checks the DLLs of the Windows one";
    Folder folder;
    fs::path program = unpack(folder) / ZELVANOR_ARCHIVE_PROGRAM;
    std::string headers = toolSays(folder, "'" ZELVANOR_READELF "' -lW", program);
    EXPECT_EQ(headers.find("INTERP"), std::string::npos) << headers;
    std::string dynamic = toolSays(folder, "'" ZELVANOR_READELF "' -dW", program);
    EXPECT_EQ(dynamic.find("(NEEDED)"), std::string::npos) << dynamic;
}

// The program in a root that holds nothing but its folder: no C library, no
// loader, no /dev or /proc.  chroot needs root; anyone else can take root's
// place in a user namespace of their own (unshare -r) where the system allows.
TEST(Archive, RunsInAnEmptyRoot)
{
    if (std::string(ZELVANOR_READELF).empty())
        GTEST_SKIP() << "not a Linux program";
    const std::string chroot = geteuid() == 0 ? "'" ZELVANOR_CHROOT "'" : "'" ZELVANOR_UNSHARE "' -r '" ZELVANOR_CHROOT "'";
    if (std::system((chroot + " / true >/dev/null 2>&1").c_str()) != 0)
        GTEST_SKIP() << "chroot is not permitted here: not root, and unshare -r is refused";
    Folder folder;
    folder.work = unpack(folder);
    folder.program = folder.base / "in-root";
    writeFile(folder.program, "#!/bin/sh\nexec " + chroot + " . /" ZELVANOR_ARCHIVE_PROGRAM "\n");
    fs::permissions(folder.program, fs::perms::owner_all);
    Result r = run(folder, "\n");
    EXPECT_EQ(r.out, expected(worked()).out);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

}  // namespace

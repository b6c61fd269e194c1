// The README against the program: its sample transcript, and every input file
// it shows with what the program prints for it, so that the README can't say
// one thing while the program does another.
//
// A fenced block whose info string is "file NAME" holds the bytes of input
// file NAME; the blocks right after it say what the reader of that file then
// shows: "prints" (standard output after the reader's heading, without the
// empty line that ends every reader's part), "warns" (standard error, the run
// goes on) or "fails" (standard error, and the run ends with exit status 1).
// The block "transcript" is the whole standard output for the files in
// examples/, shown with a line end after the closing text.

#include "harness.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct Block {
    int line;          // where the block opens in README.md
    std::string info;  // what follows the opening fence
    std::string text;  // the lines between the fences, each with its line end
};

std::vector<Block> blocks()
{
    std::vector<Block> found;
    std::istringstream readme(readFile(ZELVANOR_README));
    std::string line;
    std::optional<Block> open;
    std::size_t indent = 0;  // a block in a list item is indented with its fences
    for (int number = 1; std::getline(readme, line); ++number) {
        std::size_t fence = line.find_first_not_of(' ');
        if (fence != std::string::npos && line.compare(fence, 3, "```") == 0) {
            if (open) {
                found.push_back(*open);
                open.reset();
            } else {
                open = Block{number, line.substr(fence + 3), ""};
                indent = fence;
            }
        } else if (open) {
            open->text += line.substr(std::min({indent, line.find_first_not_of(' '), line.size()})) + "\n";
        }
    }
    return found;
}

std::size_t readerOf(const std::string& file)
{
    for (std::size_t k = 0; k < 5; ++k)
        if (file == READERS[k].file)
            return k;
    ADD_FAILURE() << "no reader reads " << file;
    return 0;
}

TEST(Readme, SampleTranscript)
{
    int found = 0;
    for (const Block& block : blocks()) {
        if (block.info != "transcript")
            continue;
        ++found;
        SCOPED_TRACE("README.md line " + std::to_string(block.line));
        Folder folder;
        layOut(folder);
        Result r = run(folder, "\n");
        EXPECT_EQ(r.out + "\n", block.text);
        EXPECT_EQ(r.status, 0);
    }
    EXPECT_EQ(found, 1);
}

TEST(Readme, InputFiles)
{
    std::vector<Block> all = blocks();
    int found = 0;
    for (std::size_t b = 0; b < all.size(); ++b) {
        if (all[b].info.rfind("file ", 0) != 0)
            continue;
        ++found;
        std::size_t reader = readerOf(all[b].info.substr(5));
        Case c{"README.md line " + std::to_string(all[b].line), all[b].text, "", "", 0};
        for (; b + 1 < all.size(); ++b) {
            const Block& next = all[b + 1];
            if (next.info == "prints") {
                c.printed = next.text + "\n";
            } else if (next.info == "warns") {
                c.err = next.text;
            } else if (next.info == "fails") {
                c.err = next.text;
                c.status = 1;
            } else {
                break;
            }
        }
        check(reader, {c});
    }
    EXPECT_GT(found, 0);
}

}  // namespace

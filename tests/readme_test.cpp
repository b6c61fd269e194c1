// The READMEs against the program: README.md and the handout's own README.txt,
// each with its sample transcript and every input file it shows with what the
// program prints for it, so that neither README can say one thing while the
// program does another.
//
// Both READMEs mark their examples as blocks of a few kinds:
//   file NAME   the bytes of input file NAME; the blocks right after it say
//               what the reader of that file then shows:
//   prints      standard output after the reader's heading, without the
//               empty line that ends every reader's part
//   warns       standard error, and the run goes on
//   fails       standard error, and the run ends with exit status 1
//   transcript  the whole standard output for the files in examples/, shown
//               with a line end after the closing text
// README.md gives the kind as a fenced block's info string.  README.txt, plain
// text for Notepad and terminals, gives it on the line before the block, in
// words (LABELS), and puts each line of the block behind a bar and a blank
// ("|" alone for an empty line).

#include "harness.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct Block {
    int line;          // where the block opens in its README
    std::string info;  // its kind, as README.md's info strings say it
    std::string text;  // its lines, each with its line end
};

// The fenced blocks of README.md.
std::vector<Block> markdownBlocks(const std::string& path)
{
    std::vector<Block> found;
    std::istringstream readme(readFile(path));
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

// README.txt's words for each kind of block but "file NAME", which it writes
// "File NAME:".
const std::pair<std::string, std::string> LABELS[] = {
    {"Standard output:", "prints"},
    {"Standard error, and the run goes on:", "warns"},
    {"Standard error, and the run ends (exit status 1):", "fails"},
    {"The whole standard output:", "transcript"},
};

// The kind of block that label, a line of README.txt without its indent,
// names; empty when it names none.
std::string kindOf(const std::string& label)
{
    if (label.rfind("File ", 0) == 0 && label.size() > 6 && label.back() == ':')
        return "file " + label.substr(5, label.size() - 6);
    for (const auto& [words, info] : LABELS)
        if (label == words)
            return info;
    return "";
}

// The barred blocks of README.txt; a test failure for a block whose label
// names no kind.
std::vector<Block> plainBlocks(const std::string& path)
{
    std::vector<Block> found;
    std::istringstream readme(readFile(path));
    std::string line, label;
    bool inBlock = false;
    for (int number = 1; std::getline(readme, line); ++number) {
        std::size_t bar = line.find_first_not_of(' ');
        bool barred = bar != std::string::npos && line[bar] == '|';
        if (barred && !inBlock) {
            found.push_back({number, kindOf(label), ""});
            if (found.back().info.empty())
                ADD_FAILURE() << path << " line " << number << ": a block after \"" << label
                              << "\", which names no kind of block";
        }
        if (barred)
            found.back().text += line.substr(line.compare(bar, 2, "| ") == 0 ? bar + 2 : bar + 1) + "\n";
        else
            label = bar == std::string::npos ? "" : line.substr(bar);
        inBlock = barred;
    }
    return found;
}

struct Readme {
    const char* name;
    std::vector<Block> blocks;
};

std::vector<Readme> readmes()
{
    return {{"README.md", markdownBlocks(ZELVANOR_README)},
            {"README.txt", plainBlocks(ZELVANOR_HANDOUT_README)}};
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
    for (const Readme& readme : readmes()) {
        int found = 0;
        for (const Block& block : readme.blocks) {
            if (block.info != "transcript")
                continue;
            ++found;
            SCOPED_TRACE(readme.name + " line "s + std::to_string(block.line));
            Folder folder;
            layOut(folder);
            Result r = run(folder, "\n");
            EXPECT_EQ(r.out + "\n", block.text);
            EXPECT_EQ(r.status, 0);
        }
        EXPECT_EQ(found, 1) << readme.name;
    }
}

TEST(Readme, InputFiles)
{
    for (const Readme& readme : readmes()) {
        const std::vector<Block>& all = readme.blocks;
        int found = 0;
        for (std::size_t b = 0; b < all.size(); ++b) {
            if (all[b].info.rfind("file ", 0) != 0)
                continue;
            ++found;
            std::size_t reader = readerOf(all[b].info.substr(5));
            Case c{readme.name + " line "s + std::to_string(all[b].line), all[b].text, "", "", 0};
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
        EXPECT_GT(found, 0) << readme.name;
    }
}

}  // namespace

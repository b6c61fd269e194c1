// The READMEs against the program: README.md, its Hungarian README.hu.md, and
// the handout's own README.txt and README.hu.txt, each with its sample
// transcript and every input file it shows with what the program prints for
// it, so that no README can say one thing while the program does another.
// The Hungarian ones show the same examples as the English ones, block for
// block, and the same links to the page.
//
// Every README marks its examples as blocks of a few kinds:
//   file NAME   the bytes of input file NAME; the blocks right after it say
//               what the reader of that file then shows:
//   prints      standard output after the reader's heading, without the
//               empty line that ends every reader's part
//   warns       standard error, and the run goes on
//   fails       standard error, and the run ends with exit status 1
//   transcript  the whole standard output for the files in examples/, shown
//               with a line end after the closing text
// The Markdown READMEs give the kind as a fenced block's info string.  The
// plain-text ones, for Notepad and terminals, give it on the line before the
// block, in words of their language (Labels), and put each line of the block
// behind a bar and a blank ("|" alone for an empty line).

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

// A plain README's words for each kind of block: "file NAME" is written as
// file, NAME and a colon, the others as the line in kinds.
struct Labels {
    std::string file;
    std::vector<std::pair<std::string, std::string>> kinds;
};

const Labels ENGLISH = {"File ",
                        {{"Standard output:", "prints"},
                         {"Standard error, and the run goes on:", "warns"},
                         {"Standard error, and the run ends (exit status 1):", "fails"},
                         {"The whole standard output:", "transcript"}}};

const Labels HUNGARIAN = {"Fájl ",
                          {{"Standard kimenet:", "prints"},
                           {"Standard hibakimenet, és a futás megy tovább:", "warns"},
                           {"Standard hibakimenet, és a futás véget ér (kilépési kód: 1):", "fails"},
                           {"A teljes standard kimenet:", "transcript"}}};

// The kind of block that label, a line of a plain README without its indent,
// names in words; empty when it names none.
std::string kindOf(const std::string& label, const Labels& words)
{
    const std::size_t n = words.file.size();
    if (label.compare(0, n, words.file) == 0 && label.size() > n + 1 && label.back() == ':')
        return "file " + label.substr(n, label.size() - n - 1);
    for (const auto& [line, info] : words.kinds)
        if (label == line)
            return info;
    return "";
}

// The barred blocks of a plain README, whose labels are in words; a test
// failure for a block whose label names no kind.
std::vector<Block> plainBlocks(const std::string& path, const Labels& words)
{
    std::vector<Block> found;
    std::istringstream readme(readFile(path));
    std::string line, label;
    bool inBlock = false;
    for (int number = 1; std::getline(readme, line); ++number) {
        std::size_t bar = line.find_first_not_of(' ');
        bool barred = bar != std::string::npos && line[bar] == '|';
        if (barred && !inBlock) {
            found.push_back({number, kindOf(label, words), ""});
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

// Each README: its path; for a plain one, the words of its labels; the README
// in the other language, which it names at its top; and for a Hungarian one,
// the English README whose examples it shows.
struct ReadmeFile {
    const char* name;
    const char* path;
    const Labels* plain;     // null for Markdown
    const char* other;       // the other language's README
    const char* original;    // the English README, or null for an English one
};

const ReadmeFile READMES[] = {
    {"README.md", ZELVANOR_README, nullptr, "README.hu.md", nullptr},
    {"README.hu.md", ZELVANOR_README_HU, nullptr, "README.md", "README.md"},
    {"README.txt", ZELVANOR_HANDOUT_README, &ENGLISH, "README.hu.txt", nullptr},
    {"README.hu.txt", ZELVANOR_HANDOUT_README_HU, &HUNGARIAN, "README.txt", "README.txt"},
};

struct Readme {
    const ReadmeFile* file;
    std::string name;
    std::vector<Block> blocks;
};

std::vector<Readme> readmes()
{
    std::vector<Readme> all;
    for (const ReadmeFile& file : READMES)
        all.push_back({&file, file.name,
                       file.plain ? plainBlocks(file.path, *file.plain) : markdownBlocks(file.path)});
    return all;
}

// The links into the page that a README gives, sorted: "index.html#" and what
// follows, up to a blank, a backtick or a line end, where something follows.
std::vector<std::string> pageLinks(const std::string& path)
{
    std::vector<std::string> links;
    const std::string text = readFile(path), start = "index.html#";
    for (std::size_t at = text.find(start); at != std::string::npos; at = text.find(start, at + 1)) {
        std::string link = text.substr(at, text.find_first_of(" `\n", at) - at);
        if (link.size() > start.size())
            links.push_back(link);
    }
    std::sort(links.begin(), links.end());
    return links;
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
            SCOPED_TRACE(readme.name + " line " + std::to_string(block.line));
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
            Case c{readme.name + " line " + std::to_string(all[b].line), all[b].text, "", "", 0};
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

// A Hungarian README shows the examples of its English one, block for block
// (their kinds and bytes, in their order), and the same links into the page.
TEST(Readme, SameExamplesInBothLanguages)
{
    const std::vector<Readme> all = readmes();
    for (const Readme& readme : all) {
        if (!readme.file->original)
            continue;
        SCOPED_TRACE(readme.name);
        const Readme& english = *std::find_if(all.begin(), all.end(), [&](const Readme& r) {
            return r.name == readme.file->original;
        });
        ASSERT_EQ(readme.blocks.size(), english.blocks.size()) << "blocks in " << readme.name << " and " << english.name;
        for (std::size_t b = 0; b < english.blocks.size(); ++b) {
            EXPECT_EQ(readme.blocks[b].info, english.blocks[b].info)
                << readme.name << " line " << readme.blocks[b].line << ", " << english.name << " line " << english.blocks[b].line;
            EXPECT_EQ(readme.blocks[b].text, english.blocks[b].text)
                << readme.name << " line " << readme.blocks[b].line << ", " << english.name << " line " << english.blocks[b].line;
        }
        EXPECT_EQ(pageLinks(readme.file->path), pageLinks(english.file->path));
    }
}

// Each README names the other language's README within its first five lines.
TEST(Readme, NamesTheOtherLanguage)
{
    for (const ReadmeFile& file : READMES) {
        std::istringstream text(readFile(file.path));
        std::string top, line;
        for (int k = 0; k < 5 && std::getline(text, line); ++k)
            top += line + "\n";
        EXPECT_NE(top.find(file.other), std::string::npos) << file.name << " does not name " << file.other << " at its top";
    }
}

}  // namespace

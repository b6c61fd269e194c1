// rewrite.cpp: makes the traced copy of src/main.cpp that zelvanor-steps is built from.
//
//   zelvanor-rewrite SOURCE COPY
//
// The copy is SOURCE with these changes, every line kept where it stands (a
// #line directive after the include keeps the compiler's line numbers too):
// - it includes steps.h first;
// - each reader opens a zelvanor_steps::Reader right after its opening brace;
// - each read expression, NAME >> TARGET (TARGET a name with any subscripts)
//   and std::getline(STREAM, TARGET), is wrapped in zelvanor_steps::extract
//   or zelvanor_steps::getline with its line, its stream, its target and the
//   read itself as a lambda.
// Any >> or getline that is not of these forms, and any other way of reading
// (get, read, ignore, peek, rdbuf, iterators, C's stdio) in a reader or a
// function that a reader calls, is an error: the rewriter names its line and
// fails, so that no read goes unrecorded.  Comments, string and character
// literals and preprocessor lines are not looked at.

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::set<std::string> READERS = {"getStringFromFile", "getArrayFromFileN", "getArrayFromFile",
                                       "getArraysFromFileNM", "getArraysFromFile"};

// Names that read from a stream, or a file, other than by >> and std::getline.
const std::set<std::string> MEMBER_READS = {"get", "getline", "read", "readsome", "ignore", "peek",
                                            "unget", "putback", "seekg", "tellg", "sync", "rdbuf"};
const std::set<std::string> OTHER_READS = {"istream_iterator", "istreambuf_iterator", "ws", "scanf",
                                           "fscanf", "sscanf", "fgets", "fgetc", "getc", "getchar",
                                           "fread", "gets"};

struct Edit {
    std::size_t at;
    std::size_t length;
    std::string text;
};

struct Function {
    std::string name;
    std::size_t begin;  // the opening brace of its body
    std::size_t end;    // its closing brace
};

bool isWord(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// masked: source with comments, literals and preprocessor lines blanked out, line ends kept
std::string masked(const std::string& source)
{
    std::string code = source;
    std::size_t i = 0;
    bool lineStart = true;
    auto blank = [&](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to && k < code.size(); ++k)
            if (code[k] != '\n')
                code[k] = ' ';
    };
    while (i < source.size()) {
        char c = source[i];
        if (lineStart && c == '#') {
            std::size_t end = source.find('\n', i);
            while (end != std::string::npos && end > 0 && source[end - 1] == '\\')
                end = source.find('\n', end + 1);
            end = end == std::string::npos ? source.size() : end;
            blank(i, end);
            i = end;
        } else if (source.compare(i, 2, "//") == 0) {
            std::size_t end = source.find('\n', i);
            end = end == std::string::npos ? source.size() : end;
            blank(i, end);
            i = end;
        } else if (source.compare(i, 2, "/*") == 0) {
            std::size_t end = source.find("*/", i + 2);
            end = end == std::string::npos ? source.size() : end + 2;
            blank(i, end);
            i = end;
        } else if (c == '"' || c == '\'') {
            std::size_t k = i + 1;
            while (k < source.size() && source[k] != c && source[k] != '\n')
                k += source[k] == '\\' ? 2 : 1;
            blank(i + 1, k);
            i = k + 1;
        } else {
            if (c == '\n')
                lineStart = true;
            else if (c != ' ' && c != '\t')
                lineStart = false;
            ++i;
            continue;
        }
        lineStart = false;
    }
    return code;
}

struct Rewriter {
    std::string path;
    std::string source;
    std::string code;
    std::vector<Function> functions;
    std::map<std::string, std::set<std::string>> calls;
    std::vector<Edit> edits;
    int errors = 0;

    int lineOf(std::size_t at) const
    {
        int line = 1;
        for (std::size_t k = 0; k < at; ++k)
            line += source[k] == '\n';
        return line;
    }

    void error(std::size_t at, const std::string& what)
    {
        std::cerr << path << ":" << lineOf(at) << ": " << what << "\n";
        ++errors;
    }

    const Function* functionAt(std::size_t at) const
    {
        for (const Function& f : functions)
            if (f.begin < at && at < f.end)
                return &f;
        return nullptr;
    }

    std::size_t skipSpaces(std::size_t at) const
    {
        while (at < code.size() && std::isspace(static_cast<unsigned char>(code[at])))
            ++at;
        return at;
    }

    // the closing bracket that matches the one at open, or npos
    std::size_t matching(std::size_t open) const
    {
        char o = code[open], c = o == '(' ? ')' : o == '[' ? ']' : '}';
        int depth = 0;
        for (std::size_t k = open; k < code.size(); ++k) {
            if (code[k] == o)
                ++depth;
            else if (code[k] == c && --depth == 0)
                return k;
        }
        return std::string::npos;
    }

    // findFunctions: every function body at namespace scope, and the names each one calls
    void findFunctions()
    {
        int depth = 0, parens = 0;
        std::string last, candidate;
        for (std::size_t i = 0; i < code.size(); ++i) {
            char c = code[i];
            if (isWord(c) && (i == 0 || !isWord(code[i - 1]))) {
                std::size_t end = i;
                while (end < code.size() && isWord(code[end]))
                    ++end;
                std::string word = code.substr(i, end - i);
                if (depth == 0)
                    last = word;
                else if (code[skipSpaces(end)] == '(' && !functions.empty())
                    calls[functions.back().name].insert(word);
                i = end - 1;
            } else if (depth == 0 && c == '(') {
                if (parens++ == 0)
                    candidate = last;
            } else if (depth == 0 && c == ')') {
                --parens;
            } else if (depth == 0 && c == ';') {
                candidate.clear();
            } else if (c == '{') {
                if (depth++ == 0) {
                    std::size_t end = matching(i);
                    functions.push_back({candidate, i, end == std::string::npos ? code.size() : end});
                    if (READERS.count(candidate))
                        edits.push_back({i + 1, 0, " zelvanor_steps::Reader zelvanor_steps_reader(\"" + candidate + "\");"});
                }
            } else if (c == '}') {
                --depth;
            }
        }
        for (const std::string& reader : READERS) {
            int found = 0;
            for (const Function& f : functions)
                found += f.name == reader;
            if (found != 1)
                error(0, "the reader " + reader + " is defined " + std::to_string(found) + " times, not once");
        }
    }

    // readerSide: the readers and every function of this file that they call, directly or not
    std::set<std::string> readerSide() const
    {
        std::set<std::string> side(READERS.begin(), READERS.end());
        for (bool grew = true; grew;) {
            grew = false;
            for (const Function& f : functions)
                if (side.count(f.name) && calls.count(f.name))
                    for (const std::string& callee : calls.at(f.name))
                        for (const Function& g : functions)
                            if (g.name == callee && side.insert(callee).second)
                                grew = true;
        }
        return side;
    }

    // name: the name (qualified with :: or not) that ends right before end, or its start as npos
    std::size_t nameBefore(std::size_t end) const
    {
        std::size_t start = end;
        while (start > 0 && (isWord(code[start - 1]) || code[start - 1] == ':'))
            --start;
        if (start == end || std::isdigit(static_cast<unsigned char>(code[start])) || code[start] == ':')
            return std::string::npos;
        return start;
    }

    void wrapExtraction(std::size_t at)
    {
        std::size_t leftEnd = at;
        while (leftEnd > 0 && code[leftEnd - 1] == ' ')
            --leftEnd;
        std::size_t left = nameBefore(leftEnd);
        std::size_t before = left == std::string::npos ? 0 : left;
        while (before > 0 && code[before - 1] == ' ')
            --before;
        if (left == std::string::npos || (before > 0 && std::string(".>)]").find(code[before - 1]) != std::string::npos)) {
            error(at, ">> whose stream is not a plain name");
            return;
        }
        std::size_t right = skipSpaces(at + 2), end = right;
        while (end < code.size() && (isWord(code[end]) || code[end] == ':'))
            ++end;
        if (end == right || code[at + 2] == '=') {
            error(at, ">> whose target is not a plain name");
            return;
        }
        while (code[skipSpaces(end)] == '[') {
            std::size_t close = matching(skipSpaces(end));
            if (close == std::string::npos) {
                error(at, "an unclosed subscript");
                return;
            }
            end = close + 1;
        }
        std::size_t next = skipSpaces(end);
        if (code.compare(next, 2, ">>") == 0 || code[next] == '.' || code[next] == '(') {
            error(at, "a chained or compound >>: write one read an expression");
            return;
        }
        std::string stream = source.substr(left, leftEnd - left), target = source.substr(right, end - right);
        edits.push_back({left, end - left,
                         "zelvanor_steps::extract(" + std::to_string(lineOf(at)) + ", " + stream + ", " + target +
                             ", [&]() -> std::istream& { return " + stream + " >> " + target + "; })"});
    }

    void wrapGetline(std::size_t at)
    {
        std::size_t start = at >= 5 && code.compare(at - 5, 5, "std::") == 0 ? at - 5 : std::string::npos;
        std::size_t open = skipSpaces(at + 7);
        if (start == std::string::npos || (start > 0 && (isWord(code[start - 1]) || code[start - 1] == '.' ||
                                                         code[start - 1] == '>' || code[start - 1] == ':'))) {
            error(at, "a getline that is not std::getline(stream, target)");
            return;
        }
        std::size_t close = code[open] == '(' ? matching(open) : std::string::npos;
        if (close == std::string::npos) {
            error(at, "std::getline without its arguments");
            return;
        }
        std::vector<std::string> arguments;
        std::size_t from = open + 1;
        int depth = 0;
        for (std::size_t k = open + 1; k <= close; ++k) {
            char c = code[k];
            if (c == '(' || c == '[' || c == '{')
                ++depth;
            else if ((c == ')' || c == ']' || c == '}') && k < close)
                --depth;
            else if ((c == ',' && depth == 0) || k == close) {
                std::size_t a = skipSpaces(from), b = k;
                while (b > a && code[b - 1] == ' ')
                    --b;
                arguments.push_back(source.substr(a, b - a));
                from = k + 1;
            }
        }
        if (arguments.size() != 2) {
            error(at, "a std::getline with a delimiter of its own");
            return;
        }
        edits.push_back({start, close + 1 - start,
                         "zelvanor_steps::getline(" + std::to_string(lineOf(at)) + ", " + arguments[0] + ", " +
                             arguments[1] + ", [&]() -> std::istream& { return std::getline(" + arguments[0] + ", " +
                             arguments[1] + "); })"});
    }

    // findReads: wraps every >> and getline, and refuses any other read on the readers' side
    void findReads()
    {
        std::set<std::string> side = readerSide();
        for (std::size_t i = 0; i < code.size(); ++i) {
            if (code.compare(i, 2, ">>") == 0) {
                if (functionAt(i) == nullptr)
                    error(i, ">> outside a function");
                else
                    wrapExtraction(i);
                ++i;
                continue;
            }
            if (!isWord(code[i]) || (i > 0 && isWord(code[i - 1])))
                continue;
            std::size_t end = i;
            while (end < code.size() && isWord(code[end]))
                ++end;
            std::string word = code.substr(i, end - i);
            const Function* f = functionAt(i);
            bool member = (i > 0 && code[i - 1] == '.') || (i > 1 && code.compare(i - 2, 2, "->") == 0);
            if (word == "getline" && !member)
                wrapGetline(i);
            else if (f != nullptr && side.count(f->name) &&
                     ((member && MEMBER_READS.count(word)) || (!member && OTHER_READS.count(word))))
                error(i, "a read that zelvanor-steps can't record: " + word + " (in " + f->name + ")");
            i = end - 1;
        }
    }

    std::string rewritten() const
    {
        std::vector<Edit> sorted = edits;
        std::sort(sorted.begin(), sorted.end(), [](const Edit& a, const Edit& b) { return a.at > b.at; });
        std::string copy = source;
        for (const Edit& e : sorted)
            copy.replace(e.at, e.length, e.text);
        std::string quoted;
        for (char c : path)
            quoted += c == '\\' || c == '"' ? std::string("\\") + c : std::string(1, c);
        return "#include \"steps.h\"\n#line 1 \"" + quoted + "\"\n" + copy;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: zelvanor-rewrite SOURCE COPY\n";
        return 2;
    }
    Rewriter r;
    r.path = argv[1];
    std::ifstream in(r.path, std::ios::binary);
    if (!in) {
        std::cerr << r.path << ": can't be read\n";
        return 1;
    }
    r.source.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    r.code = masked(r.source);
    r.findFunctions();
    r.findReads();
    for (std::size_t k = 1; k < r.edits.size(); ++k)
        for (std::size_t m = 0; m < k; ++m)
            if (r.edits[k].at < r.edits[m].at + r.edits[m].length && r.edits[m].at < r.edits[k].at + r.edits[k].length)
                r.error(r.edits[k].at, "one read inside another");
    if (r.errors > 0)
        return 1;
    std::ofstream out(argv[2], std::ios::binary);
    out << r.rewritten();
    out.close();
    if (!out) {
        std::cerr << argv[2] << ": can't be written\n";
        return 1;
    }
    return 0;
}

#pragma once

// The program's index, program.json, as zelvanor-rewrite writes it from
// clang's syntax tree of src/main.cpp: one definition, reader or read a line.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct Definition {
    std::string name;
    int comment = 0;  // the first line of the comment above it (its own first line when it has none)
    int line = 0;     // its own first line
    int last = 0;     // its last line
    std::vector<std::string> headers, needs;
};

struct IndexedRead {
    int line = 0;
    std::string read, function;
};

// indexField: what follows "name": on line, up to the next comma at its depth, quotes taken off
inline std::string indexField(const std::string& line, const std::string& name)
{
    std::size_t at = line.find("\"" + name + "\": ");
    if (at == std::string::npos)
        return "";
    at += name.size() + 4;
    std::size_t end = line[at] == '[' ? line.find(']', at) + 1 : line.find_first_of(",}", at + 1);
    std::string value = line.substr(at, end - at);
    return value.size() >= 2 && value.front() == '"' ? value.substr(1, value.size() - 2) : value;
}

// indexList: a field that holds a list of strings
inline std::vector<std::string> indexList(const std::string& line, const std::string& name)
{
    std::vector<std::string> items;
    std::string list = indexField(line, name);
    for (std::size_t open; (open = list.find('"')) != std::string::npos;) {
        std::size_t close = list.find('"', open + 1);
        items.push_back(list.substr(open + 1, close - open - 1));
        list.erase(0, close + 1);
    }
    return items;
}

inline std::vector<std::string> indexLines(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// definitionsIn: the definitions that the index at path lists, in their order in the source
inline std::vector<Definition> definitionsIn(const std::string& path)
{
    std::vector<Definition> found;
    for (const std::string& line : indexLines(path))
        if (line.find("\"comment\": ") != std::string::npos)
            found.push_back({indexField(line, "name"), std::stoi(indexField(line, "comment")),
                             std::stoi(indexField(line, "line")), std::stoi(indexField(line, "last")),
                             indexList(line, "headers"), indexList(line, "needs")});
    return found;
}

// readsIn: the read expressions that the index at path lists
inline std::vector<IndexedRead> readsIn(const std::string& path)
{
    std::vector<IndexedRead> found;
    for (const std::string& line : indexLines(path))
        if (line.find("\"read\": ") != std::string::npos)
            found.push_back({std::stoi(indexField(line, "line")), indexField(line, "read"), indexField(line, "function")});
    return found;
}

// getStringFromFile: reads the first word of the file into str
// The mistake: a getline (readLine) in place of >>.  A getline takes the whole first line,
// blanks and all, where >> skips whitespace and takes one word.  It shows wherever the first
// line holds more than a word: on apple pear it hands back apple pear, on a line that starts
// with blanks it keeps them, and on a file whose first line is empty it hands back that empty
// line, though a word follows on line 2.  On a file whose first line is one word alone, apple
// and a line end say, it reads the same as >>.
// The fix: >>, which skips whitespace and takes one word, as getStringFromFile in
// src/main.cpp has it:
//     in >> str;
// Headers: <cstdlib>, <filesystem>, <fstream>, <iostream>, <locale>, <string>, <system_error>
// Needs: warn, fail, openInput, checkRead, readLine
void getStringFromFile(std::string filename, std::string& str)
{
    std::ifstream in;
    openInput(filename, in);
    readLine(in, str);
    checkRead(in);
}

// getArraysFromFile: reads each line of the file into arr as a row of words
// The mistake: the loop runs while (!in.eof()), with the line read inside it.  eof() turns true
// only once a read has run into the end of the file, and a getline that takes a line and its
// line feed stops before the end.  So after the last line of a file that ends in a line end the
// loop reads once more, that getline fails, finds no line, and its empty line is counted as a
// row.  It shows on every file of at most MAXN lines that ends in a line end, and on an empty
// file: the worked example's x y, z gets a third row, empty; an empty file gets one row; and a
// file of 100 lines is warned about as if it had a 101st.  On a file whose last line has no
// line end it reads right.  The loop stops at MAXN
// rows and a row at MAXN words, as the program's does; a learner's loop often has no such
// bound, and then a file of more lines or longer lines writes past the grid: a fault of its
// own, not this mistake.
// The fix: the getline itself as the loop's test, as getArraysFromFile in src/main.cpp has it
// with readLine (a getline), so that the getline that finds no line ends the loop:
//     while (readLine(in, line)) {
// or, with std::getline alone:
//     while (std::getline(in, line)) {
// Headers: <cstdlib>, <filesystem>, <fstream>, <iostream>, <locale>, <sstream>, <string>, <system_error>
// Needs: MAXN, warn, fail, warnMore, openInput, checkRead, readLine
void getArraysFromFile(std::string filename, int& N, int& M, std::string arr[][MAXN])
{
    std::ifstream in;
    openInput(filename, in);
    M = 0;
    int i = 0;
    bool more = false;
    std::string line;
    std::istringstream words;
    words.imbue(std::locale::classic());
    while (!in.eof()) {
        readLine(in, line);
        if (i == MAXN) {
            more = true;  // a 101st line
            break;
        }
        // The words of this line alone, so that they end where the line ends.  The stream is
        // used again for every line: clear() first, or the end of the last line's words would
        // still be in its state and every read of this line would fail
        words.clear();
        words.str(line);
        int j = 0;
        while (j < MAXN && words >> arr[i][j])
            ++j;
        std::string extra;
        if (j == MAXN && words >> extra)
            more = true;
        if (j > M)
            M = j;
        ++i;
    }
    checkRead(in);
    if (more)
        warnMore();
    N = i;
}

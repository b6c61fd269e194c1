// getArraysFromFile: reads each line of the file into arr as a row of words
// The mistake: the line's string stream is used again without clear().  Reading a line's words
// ends with a read that runs into the end of that line and fails, which leaves the stream in
// its end and fail states; str() gives it the next line but keeps that state, so every read of
// the next line fails at once.  It shows on files of more than one line: on a, then b, the
// second row has no words, and on the worked example's x y, z the second row is empty.  On a
// file of one line it reads right.
// The fix: clear() before str(), as getArraysFromFile in src/main.cpp has it:
//     words.clear();
//     words.str(line);
// or a new string stream for each line, made inside the loop, which starts with no state set:
//     std::istringstream words(line);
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
    while (readLine(in, line)) {
        if (i == MAXN) {
            more = true;  // a 101st line
            break;
        }
        // The words of this line alone, so that they end where the line ends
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

// getArrayFromFileN: reads the count on line 1 into N, then that many words into arr
// The mistake: line 1 is read with std::getline alone, which keeps the CR of a CR LF line end
// in the line, where readLine would drop it.  >> stops at the CR, so a count such as 3 still
// reads as 3; but a count of 0 is taken only when line 1 is exactly "0", and "0" with its CR is
// not.  It shows on files with CR LF line ends (Windows' own): one whose count is 0 is refused
// with the bad-size message, and every refused first line is echoed with its CR.  With LF line
// ends it reads right, and so it does with CR LF on a good count other than 0.
// The fix: line 1 read with readLine, which drops the CR before a line feed, as
// getArrayFromFileN in src/main.cpp has it:
//     readLine(in, line);
// or readLine's rule written out right after the getline (a line that ends the file keeps its
// CR, since no line feed followed it):
//     std::getline(in, line);
//     if (!in.eof() && !line.empty() && line.back() == '\r')
//         line.pop_back();
// Headers: <cstdlib>, <filesystem>, <fstream>, <iostream>, <locale>, <sstream>, <string>, <system_error>
// Needs: MAXN, warn, fail, failSize, warnFewer, openInput, checkRead, countFromText
void getArrayFromFileN(std::string filename, int& N, std::string arr[])
{
    std::ifstream in;
    openInput(filename, in);
    std::string line;
    std::getline(in, line);
    checkRead(in);
    N = countFromText(line);
    int i = 0;
    // The read itself is the loop's test: it fails at the end of the words, so nothing is
    // counted that was not read
    while (i < N && in >> arr[i])
        ++i;
    // The loop also stops when a read fails; only the bad state tells that apart from the end
    // of the words, so it is checked before the count is believed
    checkRead(in);
    if (i < N) {
        warnFewer(N, i);
        N = i;
    }
}

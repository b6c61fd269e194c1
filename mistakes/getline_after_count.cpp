// getArraysFromFileNM: reads the counts N and M on line 1, then N rows of M words into arr
// The mistake: both counts are read with >>, and then the rows with a getline (readLine) each.
// >> stops right after the column count's last digit and leaves the rest of line 1 in the
// stream, its line feed included, so the first getline meets that rest, not line 2: the first
// row gets the words after the counts on line 1, usually none, and every row after it gets the
// line before its own.  It shows on files whose rows follow the header on lines of their own:
// on the worked example's 2 3, a b c, d e f, the first row is empty and the second is a b c.
// On a file with a row count of 0 it reads right, and so it does on a header that ends the
// file without a line end.
// The fix: the rest of line 1, its line feed included, taken before the first row's getline.
// getArraysFromFileNM in src/main.cpp reads that rest with readLine, since it holds the column
// count, and then the words with >>:
//     in >> N;
//     std::string rest;
//     readLine(in, rest);
//     M = countFromText(rest);
// Where both counts are read with >>, the rest of line 1 skipped with ignore() (from <limits>):
//     in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
// or whitespace skipped before each getline with std::ws, which also skips empty lines:
//     while (i < N && std::getline(in >> std::ws, line)) {
// Headers: <cstdlib>, <filesystem>, <fstream>, <iostream>, <locale>, <sstream>, <string>, <system_error>
// Needs: MAXN, warn, fail, failSize, warnFewer, openInput, checkRead, readLine
void getArraysFromFileNM(std::string filename, int& N, int& M, std::string arr[][MAXN])
{
    std::ifstream in;
    openInput(filename, in);
    // >> fails, and stores 0 or the int's limit, when no digit follows or the number does not
    // fit in an int; such a row count is shown as 0
    if (!(in >> N)) {
        checkRead(in);
        failSize("0");
    }
    if (N > MAXN)
        failSize(std::to_string(N));
    if (!(in >> M)) {
        checkRead(in);
        failSize("0");
    }
    if (M == 0 || M > MAXN)
        failSize(std::to_string(M));
    int i = 0;
    std::string line;
    while (i < N && readLine(in, line)) {
        std::istringstream words(line);
        words.imbue(std::locale::classic());
        int j = 0;
        while (j < M && words >> arr[i][j])
            ++j;
        ++i;
    }
    checkRead(in);
    if (i < N) {
        warnFewer(N, i);
        N = i;
    }
}

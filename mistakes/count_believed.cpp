// getArrayFromFileN: reads the count on line 1 into N, then that many words into arr
// The mistake: the loop believes the count.  It runs N times whether or not each read got a
// word, so a file with fewer words than it declares hands back the declared count, with no
// warning, and the entries that no word reached keep what they held.  It shows on every file
// with fewer words than its count: on 5, then a b c, it hands back 5, with two empty entries.
// On a file that holds all the words it declares it reads right.  The count is at most MAXN,
// so even this loop stays within the list.
// The fix: the read itself as the loop's test, and the count lowered to the words read, as
// getArrayFromFileN in src/main.cpp has it:
//     int i = 0;
//     while (i < N && in >> arr[i])
//         ++i;
//     checkRead(in);
//     if (i < N) {
//         warnFewer(N, i);
//         N = i;
//     }
// Headers: <cstdlib>, <filesystem>, <fstream>, <iostream>, <locale>, <sstream>, <string>, <system_error>
// Needs: MAXN, warn, fail, failSize, openInput, checkRead, readLine, countFromText
void getArrayFromFileN(std::string filename, int& N, std::string arr[])
{
    std::ifstream in;
    openInput(filename, in);
    std::string line;
    readLine(in, line);
    checkRead(in);
    N = countFromText(line);
    for (int i = 0; i < N; ++i)
        in >> arr[i];
    checkRead(in);
}

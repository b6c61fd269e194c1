// getArrayFromFile: reads every word of the file into arr and their number into N
// The mistake: the loop runs while (!in.eof()).  eof() turns true only once a read has run
// into the end of the file, and the read of the last word of a file that ends in whitespace (a
// final line end, say) stops before the end.  So the loop reads once more, that read fails and
// leaves its entry as it was, and the loop counts it as a word.  It shows on every file of
// fewer than MAXN words that ends in whitespace: one two, then three and a line end, gives 4
// entries, and an empty file gives 1.  On a file whose last word ends the file, without a final
// line end, it counts right.
// The loop also stops at MAXN entries, as the program's does.  That bound is not part of this
// mistake: a learner's loop often lacks it, and then a file of more than MAXN words writes past
// the end of the list.
// The fix: the read itself as the loop's test, as getArrayFromFile in src/main.cpp has it, so
// that the read that fails ends the loop before it is counted:
//     while (i < MAXN && in >> arr[i])
//         ++i;
// Headers: <cstdlib>, <filesystem>, <fstream>, <iostream>, <locale>, <string>, <system_error>
// Needs: MAXN, warn, fail, warnMore, openInput, checkRead
void getArrayFromFile(std::string filename, int& N, std::string arr[])
{
    std::ifstream in;
    openInput(filename, in);
    int i = 0;
    while (i < MAXN && !in.eof()) {
        in >> arr[i];
        ++i;
    }
    std::string extra;
    if (i == MAXN && in >> extra)
        warnMore();
    checkRead(in);
    N = i;
}

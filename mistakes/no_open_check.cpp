// getArrayFromFile: reads every word of the file into arr and their number into N
// The mistake: the file is opened without a check that it opened.  A stream that did not open
// is in its fail state, so every read from it fails at once, as at the end of a file: a missing
// file reads as a file without words, 0 of them, and the run goes on where the program ends it
// with "Nincs meg a fajl".  It shows on a file that can't be opened, a missing one say; every
// file that opens reads right.
// The fix: a check that the file opened, before any read, as getArrayFromFile in src/main.cpp
// has it through openInput, which ends the run with "Nincs meg a fajl":
//     std::ifstream in;
//     openInput(filename, in);
// or the check written out where the file is opened:
//     std::ifstream in(filename, std::ios::binary);
//     if (!in.is_open())
//         fail("Nincs meg a fajl");
// Headers: <cstdlib>, <fstream>, <iostream>, <locale>, <string>
// Needs: MAXN, warn, fail, warnMore, checkRead
void getArrayFromFile(std::string filename, int& N, std::string arr[])
{
    std::ifstream in(filename, std::ios::binary);
    in.imbue(std::locale::classic());
    int i = 0;
    // Not while (!in.eof()): eof() turns true only once a read has run into the end.  After the
    // last word of a file that ends in whitespace (a final line end, say), such a loop would
    // read once more, fail, and count that failed read as a word
    while (i < MAXN && in >> arr[i])
        ++i;
    std::string extra;
    if (i == MAXN && in >> extra)
        warnMore();
    checkRead(in);
    N = i;
}

// atoiCount: the count at the start of text, as std::atoi reads it; a bad count ends the run
// The mistake: what atoi gives for a number that does not fit in an int is undefined, and the
// check after it can't tell.  With the GNU C library on a 64-bit system it keeps the number's
// low 32 bits: 4294967298 gives 2 and 2147483648 gives -2147483648, so a count far beyond MAXN
// passes.  Where long has 32 bits (Windows) the same files give the int's largest value, which
// the check refuses.
int atoiCount(const std::string& text)
{
    int count = std::atoi(text.c_str());
    if ((count == 0 && text != "0") || count > MAXN)
        failSize(text);
    return count;
}

// getArrayFromFileN: reads the count on line 1 into N, then that many words into arr
// The mistake: the count is read with atoiCount, std::atoi, in place of countFromText's >>,
// which fails on a number that does not fit in an int.  It shows on a count beyond the int
// range: 4294967298, then a b c, hands back 2 words where the program refuses the count, and
// 2147483648 makes a negative count that reads nothing.  On every count that fits in an int it
// reads right.
// Headers: <cstdlib>, <filesystem>, <fstream>, <iostream>, <locale>, <string>, <system_error>
// Needs: MAXN, warn, fail, failSize, warnFewer, openInput, checkRead, readLine, atoiCount
void getArrayFromFileN(std::string filename, int& N, std::string arr[])
{
    std::ifstream in;
    openInput(filename, in);
    std::string line;
    readLine(in, line);
    checkRead(in);
    N = atoiCount(line);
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

// zelvanor: five ways of reading a plain-text file into memory.
//
// Each reader opens its file, fills storage that the caller owns and closes
// the file again.  A file that is missing or declares a bad size ends the run
// with a message on standard error and exit status 1; a file that holds fewer
// entries than it declares, or more than fit, gets a warning, and the run goes
// on.
//
// Files are read as bytes, the same way on every platform: whitespace is
// exactly the six bytes of isSpace, whatever the locale, and a carriage
// return just before a line feed belongs to the line end.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>

const int MAXN = 100;

// fail: writes message and a line end on standard error, then ends the run with exit status 1
[[noreturn]] void fail(const std::string& message)
{
    std::cout.flush();
    std::cerr << message << std::endl;
    std::exit(1);
}

// warn: writes message and a line end on standard error; the run goes on
void warn(const std::string& message)
{
    std::cout.flush();
    std::cerr << message << std::endl;
}

// failSize: ends the run because a file declared a size that is not a whole number from 0 to MAXN
[[noreturn]] void failSize(const std::string& text)
{
    fail("Hiba! Nem egesz szam vagy nagyobb, mint " + std::to_string(MAXN) + ": " + text);
}

// warnFewer: warns that a file held only got of the declared entries
void warnFewer(int declared, int got)
{
    warn("Figyelmeztetes! Kevesebb elem van. Megadott " + std::to_string(declared) +
         " helyett csak " + std::to_string(got) + " erteket sikerult beolvasni.");
}

// warnMore: warns that a file held more entries than fit, and the rest was left out
void warnMore()
{
    warn("Figyelmeztetes! Tobb elem van, mint " + std::to_string(MAXN) + ". A tobbi kimarad.");
}

// openInput: opens filename for reading as bytes, or ends the run if it can't be opened or is a
// directory, which some systems open like a file
void openInput(const std::string& filename, std::ifstream& in)
{
    in.open(filename, std::ios::binary);
    std::error_code ignored;
    if (!in.is_open() || std::filesystem::is_directory(filename, ignored))
        fail("Nincs meg a fajl");
}

// isSpace: tells whether c is one of the six whitespace bytes
bool isSpace(int c)
{
    switch (c) {
    case ' ': case '\t': case '\n': case '\v': case '\f': case '\r':
        return true;
    default:
        return false;
    }
}

// isWordByte: tells whether c is a byte that belongs to a word: anything but whitespace
bool isWordByte(int c)
{
    return c != EOF && !isSpace(c);
}

// isDigit: tells whether c is a decimal digit
bool isDigit(int c)
{
    return c >= '0' && c <= '9';
}

// peekByte: the next byte of in, left in place; EOF at the end of the input, which then
// sets the stream's end-of-file state, as in.peek() does
int peekByte(std::istream& in)
{
    int c = in.rdbuf()->sgetc();
    if (c == EOF)
        in.setstate(std::ios::eofbit);
    return c;
}

// takeByte: takes the next byte of in, once peekByte has shown that there is one
char takeByte(std::istream& in)
{
    return static_cast<char>(in.rdbuf()->sbumpc());
}

// skipSpace: skips whitespace, line ends included
void skipSpace(std::istream& in)
{
    while (isSpace(peekByte(in)))
        takeByte(in);
}

// hasWord: skips whitespace, line ends included, and tells whether a word follows
bool hasWord(std::istream& in)
{
    skipSpace(in);
    return peekByte(in) != EOF;
}

// readWord: reads the next word into word; false, with word untouched, when no word is left
bool readWord(std::istream& in, std::string& word)
{
    if (!hasWord(in))
        return false;
    word.clear();
    while (isWordByte(peekByte(in)))
        word += takeByte(in);
    return true;
}

// hasWordOnLine: skips whitespace up to the line feed and tells whether a word follows on this line
bool hasWordOnLine(std::istream& in)
{
    while (peekByte(in) != '\n' && isSpace(peekByte(in)))
        takeByte(in);
    return isWordByte(peekByte(in));
}

// readWordOnLine: reads the next word of this line into word; false, with word untouched, at the
// line's end
bool readWordOnLine(std::istream& in, std::string& word)
{
    return hasWordOnLine(in) && readWord(in, word);
}

// skipLine: skips the rest of this line and its line feed
void skipLine(std::istream& in)
{
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
}

// readLine: reads the rest of this line into line, without its line feed or a carriage return
// just before it; false when no byte is left
bool readLine(std::istream& in, std::string& line)
{
    if (!std::getline(in, line))
        return false;
    if (!in.eof() && !line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

// readInt: reads an int as >> does: skips whitespace, then takes an optional sign and decimal
// digits; false, with value untouched, when no digit follows or the number does not fit in an int
bool readInt(std::istream& in, int& value)
{
    const long long limit = std::numeric_limits<int>::max() + 1LL;
    skipSpace(in);
    bool negative = peekByte(in) == '-';
    if (negative || peekByte(in) == '+')
        takeByte(in);
    if (!isDigit(peekByte(in)))
        return false;
    long long number = 0;
    while (isDigit(peekByte(in))) {
        int digit = takeByte(in) - '0';
        if (number <= limit)  // past the int range it stops growing, so it can't overflow
            number = number * 10 + digit;
    }
    if (negative)
        number = -number;
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(number);
    return true;
}

// countFromText: the count that text declares by the atoi rule: whitespace, an optional sign and
// decimal digits, then anything; ends the run unless the count fits in an int, is at most MAXN,
// and is not 0 unless text is exactly "0"
int countFromText(const std::string& text)
{
    std::istringstream in(text);
    int count = 0;
    if (!readInt(in, count) || (count == 0 && text != "0") || count > MAXN)
        failSize(text);
    return count;
}

// getStringFromFile: reads the first word of the file into str; a file without words leaves
// str as it was, a missing file ends the run
void getStringFromFile(std::string filename, std::string& str)
{
    std::ifstream in;
    openInput(filename, in);
    readWord(in, str);
}

// getArrayFromFileN: reads the count on the first line, then that many words into arr; a bad count
// or a missing file ends the run, fewer words than declared lower N with a warning, and a negative
// count reads nothing and stays as it is
void getArrayFromFileN(std::string filename, int& N, std::string arr[])
{
    std::ifstream in;
    openInput(filename, in);
    std::string line;
    readLine(in, line);
    N = countFromText(line);
    int i = 0;
    while (i < N && readWord(in, arr[i]))
        ++i;
    if (i < N) {
        warnFewer(N, i);
        N = i;
    }
}

// getArrayFromFile: reads every word of the file into arr and their number into N; words past
// MAXN are left out with a warning, a missing file ends the run
void getArrayFromFile(std::string filename, int& N, std::string arr[])
{
    std::ifstream in;
    openInput(filename, in);
    int i = 0;
    while (i < MAXN && readWord(in, arr[i]))
        ++i;
    if (i == MAXN && hasWord(in))
        warnMore();
    N = i;
}

// getArraysFromFileNM: reads the row count N and the column count M from the first line, then
// the words row after row, M to a row; a bad count or a missing file ends the run, fewer rows than
// declared lower N with a warning, and a negative row count reads nothing and stays as it is
void getArraysFromFileNM(std::string filename, int& N, int& M, std::string arr[][MAXN])
{
    std::ifstream in;
    openInput(filename, in);
    N = 0;
    if (!readInt(in, N) || N > MAXN)
        failSize(std::to_string(N));
    std::string rest;
    readLine(in, rest);
    M = countFromText(rest);
    int i = 0;
    while (i < N) {
        int j = 0;
        while (j < M && readWord(in, arr[i][j]))
            ++j;
        if (M > 0 && j == 0)
            break;  // the file ended before this row
        ++i;
        if (in.eof())
            break;  // the file ended in this row
    }
    if (i < N) {
        warnFewer(N, i);
        N = i;
    }
}

// getArraysFromFile: reads each line of the file as a row of words; N receives the number of
// rows, M the most words on a row; rows and words past MAXN are left out with a warning,
// a missing file ends the run
void getArraysFromFile(std::string filename, int& N, int& M, std::string arr[][MAXN])
{
    std::ifstream in;
    openInput(filename, in);
    int i = 0;
    int longest = 0;
    bool more = false;
    while (i < MAXN && peekByte(in) != EOF) {
        int j = 0;
        while (j < MAXN && readWordOnLine(in, arr[i][j]))
            ++j;
        if (j == MAXN && hasWordOnLine(in))
            more = true;
        skipLine(in);
        if (j > longest)
            longest = j;
        ++i;
    }
    if (peekByte(in) != EOF)
        more = true;
    if (more)
        warnMore();
    N = i;
    M = longest;
}

// joined: the first count entries of a list, each followed by "; ", as one line of text
std::string joined(int count, const std::string arr[])
{
    std::string line;
    for (int i = 0; i < count; ++i) {
        line += arr[i];
        line += ';';
        line += ' ';
    }
    return line;
}

// printList: writes the count, then the first count entries of a list on one line
void printList(int count, const std::string arr[])
{
    std::cout << count << std::endl;
    std::cout << joined(count, arr) << std::endl << std::endl;
}

// printGrid: writes the two counts, then the first rows rows of a grid, each on a line of its
// own with its first columns cells
void printGrid(int rows, int columns, const std::string arr[][MAXN])
{
    std::cout << rows << std::endl << columns << std::endl;
    for (int i = 0; i < rows; ++i)
        std::cout << joined(columns, arr[i]) << std::endl;
    std::cout << std::endl;
}

// main: runs the five readers on their files, prints what each got, and waits for Enter
int main()
{
    // cout keeps its own buffer instead of handing every piece to C's stdio
    std::ios::sync_with_stdio(false);
    std::string s;
    int N = 0, N2 = 0, S = 0, O = 0, S2 = 0, O2 = 0;
    auto tomb = std::make_unique<std::string[]>(MAXN);
    auto tomb2 = std::make_unique<std::string[]>(MAXN);
    auto tomb3 = std::make_unique<std::string[][MAXN]>(MAXN);
    auto tomb4 = std::make_unique<std::string[][MAXN]>(MAXN);

    std::cout << "ZELVANOR" << std::endl << std::endl;

    std::cout << "getStringFromFile: " << std::endl;
    getStringFromFile("f_str_in.txt", s);
    std::cout << s << std::endl << std::endl;

    std::cout << "getArrayFromFileN: " << std::endl;
    getArrayFromFileN("f_arrayN_in.txt", N, tomb.get());
    printList(N, tomb.get());

    std::cout << "getArrayFromFile: " << std::endl;
    getArrayFromFile("f_array_in.txt", N2, tomb2.get());
    printList(N2, tomb2.get());

    std::cout << "getArraysFromFileNM: " << std::endl;
    getArraysFromFileNM("f_arraysNM_in.txt", S, O, tomb3.get());
    printGrid(S, O, tomb3.get());

    std::cout << "getArraysFromFile: " << std::endl;
    getArraysFromFile("f_arrays_in.txt", S2, O2, tomb4.get());
    printGrid(S2, O2, tomb4.get());

    std::cout << std::endl << std::endl << " --- Vege --- " << std::flush;
    std::string vege;
    readLine(std::cin, vege);
    if (!std::cout)
        fail("Hiba! A kimenet irasa nem sikerult.");
    return 0;
}

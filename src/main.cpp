// zelvanor: five ways of reading a plain-text file into memory.
//
// Each reader opens its file, fills storage that the caller owns and closes
// the file again when its stream goes out of scope.  A file that is missing,
// can't be read or declares a bad size ends the run with a message on standard
// error and exit status 1, and so does memory that runs out; a file that holds
// fewer entries than it declares, or more than fit, gets a warning, and the
// run goes on.
//
// Every platform reads the same bytes the same way: files are opened in
// binary mode, every stream uses the classic locale, so whitespace is exactly
// blank, tab, line feed, vertical tab, form feed and carriage return, and a
// carriage return just before a line feed belongs to the line end.
//
// Each reader's comment ends with what you must copy with it into a program of
// your own: the standard headers it uses (Headers:), and the definitions of
// this file that it needs (Needs:), down to the last helper.  Copy those
// definitions in the order they are named, which is their order here, above
// the reader.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <locale>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <system_error>

const int MAXN = 100;

// warn: writes message and a line end on standard error
// Standard output is flushed first, so that on a console, which shows both, the message stands
// after everything printed before it.
void warn(const std::string& message)
{
    std::cout.flush();
    std::cerr << message << std::endl;
}

// fail: writes message as warn does, then ends the run with exit status 1
[[noreturn]] void fail(const std::string& message)
{
    warn(message);
    std::exit(1);
}

// failSize: ends the run because a file declared a size that is not a whole number up to MAXN
[[noreturn]] void failSize(const std::string& text)
{
    fail("Hiba! Nem egesz szam vagy nagyobb, mint " + std::to_string(MAXN) + ": " + text);
}

// warnFewer: warns that a file held fewer entries than it declared: got of declared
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

// openInput: opens filename for reading, or ends the run when it can't be opened
// A directory ends the run too: some systems open one like a file.
void openInput(const std::string& filename, std::ifstream& in)
{
    // Binary mode, so that every platform reads the file's own bytes: in text mode Windows
    // would drop the CR of every CR LF itself and take byte 26 for the end of the file.
    in.open(filename, std::ios::binary);
    // The classic locale: whitespace is then exactly the six bytes and numbers have no
    // thousands separators, even in a program that sets another global locale.
    in.imbue(std::locale::classic());
    std::error_code ignored;
    if (!in.is_open() || std::filesystem::is_directory(filename, ignored))
        fail("Nincs meg a fajl");
}

// checkRead: ends the run like a missing file when a read from in failed
// A failed read leaves the stream in its bad state; checking it keeps a damaged file from
// passing for a short one.  Running out of input is not a failure.
void checkRead(const std::istream& in)
{
    if (in.bad())
        fail("Nincs meg a fajl");
}

// readLine: reads the next line into line, without its line end; false when no byte is left
// The line end is the line feed and a CR just before it.
bool readLine(std::istream& in, std::string& line)
{
    if (!std::getline(in, line))
        return false;
    // eof() after a getline that succeeded: the line ended with the file, not with a line feed,
    // so a CR at its end is an ordinary byte
    if (!in.eof() && !line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

// countFromText: the count at the start of text; a bad count ends the run
// It is read as atoi reads it (whitespace, a sign, digits, then anything), and it is good when
// it fits in an int, is at most MAXN, and is 0 only when text is exactly "0".
int countFromText(const std::string& text)
{
    std::istringstream number(text);
    number.imbue(std::locale::classic());
    int count = 0;
    // >> fails when no digit follows and when the number does not fit in an int, where atoi's
    // result would be undefined
    if (!(number >> count) || (count == 0 && text != "0") || count > MAXN)
        failSize(text);
    return count;
}

// getStringFromFile: reads the first word of the file into str
// A file without words leaves str as it was; a missing or unreadable file ends the run.
// Headers: <cstdlib>, <filesystem>, <fstream>, <iostream>, <locale>, <string>, <system_error>
// Needs: warn, fail, openInput, checkRead
void getStringFromFile(std::string filename, std::string& str)
{
    std::ifstream in;
    openInput(filename, in);
    // >> skips whitespace, line ends included, then takes bytes up to the next whitespace;
    // when no word is left it fails and leaves str untouched
    in >> str;
    checkRead(in);
}

// getArrayFromFileN: reads the count on line 1 into N, then that many words into arr
// The words start on line 2 and may spread over any number of lines.  A bad count, a missing or
// an unreadable file ends the run; fewer words than declared lower N with a warning; a negative
// count reads nothing and is handed back as it is.
// Headers: <cstdlib>, <filesystem>, <fstream>, <iostream>, <locale>, <sstream>, <string>, <system_error>
// Needs: MAXN, warn, fail, failSize, warnFewer, openInput, checkRead, readLine, countFromText
void getArrayFromFileN(std::string filename, int& N, std::string arr[])
{
    std::ifstream in;
    openInput(filename, in);
    std::string line;
    readLine(in, line);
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

// getArrayFromFile: reads every word of the file into arr and their number into N
// Words past MAXN are left out with a warning; a missing or unreadable file ends the run.
// Headers: <cstdlib>, <filesystem>, <fstream>, <iostream>, <locale>, <string>, <system_error>
// Needs: MAXN, warn, fail, warnMore, openInput, checkRead
void getArrayFromFile(std::string filename, int& N, std::string arr[])
{
    std::ifstream in;
    openInput(filename, in);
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

// getArraysFromFileNM: reads the counts N and M on line 1, then N rows of M words into arr
// The words fill the grid row after row, M to a row, whatever the lines.  A bad count, a
// missing or an unreadable file ends the run; fewer rows than declared lower N with a warning;
// a negative row count reads nothing and is handed back as it is, and a negative column count
// makes rows without cells.
// Headers: <cstdlib>, <filesystem>, <fstream>, <iostream>, <locale>, <sstream>, <string>, <system_error>
// Needs: MAXN, warn, fail, failSize, warnFewer, openInput, checkRead, readLine, countFromText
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
    // >> stopped right after the row count's last digit and left the rest of line 1 in the
    // stream, its line feed included.  That rest holds the column count, so readLine (a
    // getline) reads it, and takes the line feed with it: the words start on line 2
    std::string rest;
    readLine(in, rest);
    checkRead(in);
    M = countFromText(rest);
    int i = 0;
    while (i < N) {
        int j = 0;
        while (j < M && in >> arr[i][j])
            ++j;
        if (M > 0 && j == 0)
            break;  // no word was left for this row
        ++i;
        // eof() is checked after the row, not before it: it turns true only once a read has
        // run into the end of the file, so the last word of a file without a final line end
        // still counts, and then nothing is left for a further row
        if (in.eof())
            break;
    }
    checkRead(in);
    if (i < N) {
        warnFewer(N, i);
        N = i;
    }
}

// getArraysFromFile: reads each line of the file into arr as a row of words
// N receives the number of rows, M the most words on a row.  Rows and words past MAXN are left
// out with a warning; a missing or unreadable file ends the run.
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

// joined: the first count entries of a list, each followed by "; ", as one line of text
// The line is made at its full length first and the cells are copied in, so that a row of 100
// cells costs one allocation.
std::string joined(int count, const std::string arr[])
{
    std::size_t length = 0;
    for (int i = 0; i < count; ++i)
        length += arr[i].size() + 2;
    std::string line(length, ' ');
    std::size_t at = 0;
    for (int i = 0; i < count; ++i) {
        std::copy(arr[i].begin(), arr[i].end(), line.begin() + at);
        at += arr[i].size();
        line[at] = ';';
        line[at + 1] = ' ';
        at += 2;
    }
    return line;
}

// printList: writes the count, then that many entries of a list on one line, then an empty line
void printList(int count, const std::string arr[])
{
    std::cout << count << std::endl;
    std::cout << joined(count, arr) << std::endl << std::endl;
}

// printGrid: writes the row and column counts, then that many rows of a grid, one a line, each
// with as many cells as the column count says, then an empty line
void printGrid(int rows, int columns, const std::string arr[][MAXN])
{
    std::cout << rows << std::endl << columns << std::endl;
    for (int i = 0; i < rows; ++i)
        std::cout << joined(columns, arr[i]) << std::endl;
    std::cout << std::endl;
}

// outOfMemory: ends the run when an allocation fails; std::set_new_handler calls it in place of
// throwing std::bad_alloc, so it writes a literal, which needs no memory of its own
[[noreturn]] void outOfMemory()
{
    std::cout.flush();
    std::cerr << "Hiba! Nincs eleg memoria." << std::endl;
    std::exit(1);
}

// main: runs the five readers on their files, prints what each got, and waits for Enter
int main()
{
    // From here on, memory that runs out (for the grids, a word, a line) ends the run with a
    // message, wherever it happens, instead of an exception that nothing here catches
    std::set_new_handler(outOfMemory);
    // cout then writes through a buffer of its own instead of handing every piece to C's stdio,
    // which is faster; std::endl still flushes it at every line end
    std::ios::sync_with_stdio(false);
    std::string s;
    // The names are Hungarian: tomb is array, S and O are sor (row) and oszlop (column), and
    // vege, the line read at the end, is end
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

// rewrite.cpp: makes the traced copy of a program's source that zelvanor-steps is built from,
// and the program's index, from the syntax tree that libclang (clang's C library for tools) gives.
//
//   zelvanor-rewrite SOURCE COPY [--index INDEX]
//
// SOURCE is parsed as C++17.  Its readers are the functions of SOURCE that main calls with the
// name of a file.  The copy is SOURCE with text inserted at the edges of what it wraps and
// nothing taken away but the operators and names it replaces, and no line end added, so that
// every line keeps its number (a #line directive after the include keeps the compiler's too):
// - it includes steps.h first;
// - each reader opens a zelvanor_steps::Reader right after its opening brace;
// - each operator>> on an input stream into a string or a whole number, STREAM >> TARGET,
//   becomes zelvanor_steps::extract(LINE, STREAM, TARGET), and each std::getline(STREAM,
//   TARGET[, DELIMITER]) becomes zelvanor_steps::getline(LINE, STREAM, TARGET[, DELIMITER]).
// Any other read from an input stream (its members get, read, ignore, peek and the rest, its
// buffer, std::ws, stream iterators, C's stdio) and any read that stems from a macro is an
// error: the rewriter names the file and the line and fails, so that no read goes unrecorded.
//
// With --index, it also writes INDEX, a JSON object: the definitions of SOURCE at file scope
// (name, the first line of the comment above it, its own first and last line, and the
// comment's Headers: and Needs:), the readers that main calls (name, the file it is handed,
// the line of the call), the texts main prints, and each read with its line, its kind, the
// function that holds it.

#include <clang-c/Index.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// C's functions that read, which no wrapper records.
const std::set<std::string> STDIO_READS = {"scanf", "fscanf", "sscanf", "vscanf", "vfscanf", "fgets", "fgetc",
                                           "getc", "getchar", "fread", "gets", "getdelim", "ungetc"};

// Names that read from a stream when a template calls them on a stream of its parameters' type.
const std::set<std::string> TEMPLATE_READS = {"getline", "get", "read", "readsome", "ignore", "peek",
                                              "unget", "putback", "rdbuf", "ws", "operator>>"};

// Classes whose objects read a stream when they are made.
const std::set<std::string> ITERATORS = {"istream_iterator", "istreambuf_iterator"};

struct Edit {
    unsigned at;      // offset in the source
    unsigned length;  // bytes it replaces
    std::string text;
    int order;        // at one offset: closers (0), then replacements (1), then openers (2)
    unsigned span;    // the extent of the read it belongs to: outer openers first, inner closers first
};

struct Definition {
    std::string name;
    unsigned comment, line, last;
    std::vector<std::string> headers, needs;
};

struct Call {
    std::string reader, file;
    unsigned line;
};

struct Read {
    unsigned line;
    std::string kind, function;
};

// text: a libclang string as a std::string, disposed of
std::string text(CXString s)
{
    const char* c = clang_getCString(s);
    std::string result = c != nullptr ? c : "";
    clang_disposeString(s);
    return result;
}

// json: s as a JSON string, quotes included
std::string json(const std::string& s)
{
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            const char* hex = "0123456789abcdef";
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// jsonList: the strings as a JSON array
std::string jsonList(const std::vector<std::string>& items)
{
    std::string out = "[";
    for (const std::string& item : items)
        out += (out.size() > 1 ? ", " : "") + json(item);
    return out + "]";
}

struct Rewriter {
    std::string path;
    std::string source;
    CXTranslationUnit unit = nullptr;
    std::vector<Edit> edits;
    std::vector<Definition> definitions;
    std::vector<Call> calls;
    std::vector<std::string> printed;
    std::vector<Read> reads;
    std::set<std::string> readers;
    std::map<std::string, std::set<std::string>> calleesOf;  // the functions of this file each one names
    int errors = 0;

    // offset: where loc stands in the source, as the file's bytes count
    unsigned offset(CXSourceLocation loc) const
    {
        unsigned at = 0;
        clang_getExpansionLocation(loc, nullptr, nullptr, nullptr, &at);
        return at;
    }

    // lineOf: the line of the source where loc stands, or where the macro that made it is used
    unsigned lineOf(CXSourceLocation loc) const
    {
        unsigned line = 0;
        clang_getExpansionLocation(loc, nullptr, &line, nullptr, nullptr);
        return line;
    }

    // lineAt: the line of the source that holds the byte at offset at
    unsigned lineAt(unsigned at) const
    {
        return 1 + static_cast<unsigned>(std::count(source.begin(), source.begin() + at, '\n'));
    }

    // error: says what is wrong on line of the source, and makes the run fail
    void error(unsigned line, const std::string& what)
    {
        std::cerr << path << ":" << line << ": " << what << "\n";
        ++errors;
    }

    // fromMacro: whether any edge of the cursor stems from a macro's expansion
    static bool fromMacro(CXCursor c)
    {
        CXSourceRange r = clang_getCursorExtent(c);
        return !clang_Location_isFromMainFile(clang_getRangeStart(r)) ||
               !clang_Location_isFromMainFile(clang_getRangeEnd(r)) ||
               !clang_Location_isFromMainFile(clang_getCursorLocation(c));
    }

    // begin, end: the offsets of c's first byte and of the byte just past it
    unsigned begin(CXCursor c) const { return offset(clang_getRangeStart(clang_getCursorExtent(c))); }
    unsigned end(CXCursor c) const { return offset(clang_getRangeEnd(clang_getCursorExtent(c))); }

    // tokenAt: the offset of the first token spelled t within [from, to) of the source, or to
    unsigned tokenAt(CXCursor c, const std::string& t, unsigned from, unsigned to) const
    {
        CXToken* tokens = nullptr;
        unsigned count = 0;
        clang_tokenize(unit, clang_getCursorExtent(c), &tokens, &count);
        unsigned found = to;
        for (unsigned k = 0; k < count && found == to; ++k) {
            unsigned at = offset(clang_getTokenLocation(unit, tokens[k]));
            if (at >= from && at < to && text(clang_getTokenSpelling(unit, tokens[k])) == t)
                found = at;
        }
        clang_disposeTokens(unit, tokens, count);
        return found;
    }

    // lastToken: the spelling of the last token of c
    std::string lastToken(CXCursor c) const
    {
        CXToken* tokens = nullptr;
        unsigned count = 0;
        clang_tokenize(unit, clang_getCursorExtent(c), &tokens, &count);
        std::string last = count > 0 ? text(clang_getTokenSpelling(unit, tokens[count - 1])) : "";
        clang_disposeTokens(unit, tokens, count);
        return last;
    }

    // typeName: the canonical spelling of a type, a reference's referee for a reference
    static std::string typeName(CXType t)
    {
        t = clang_getCanonicalType(t);
        if (t.kind == CXType_LValueReference || t.kind == CXType_RValueReference)
            t = clang_getCanonicalType(clang_getPointeeType(t));
        std::string name = text(clang_getTypeSpelling(t));
        return name.compare(0, 6, "const ") == 0 ? name.substr(6) : name;
    }

    // isStream: an input stream of chars, or a class of the standard library derived from one
    static bool isStream(const std::string& type)
    {
        for (const char* stream : {"istream", "iostream", "ifstream", "fstream", "istringstream", "stringstream"})
            if (type == std::string("std::basic_") + stream + "<char>")
                return true;
        return false;
    }
    // isString: std::string, as a canonical spelling says it
    static bool isString(const std::string& type) { return type == "std::basic_string<char>"; }

    // isNumber: a type of whole numbers that the recorder stores as they are
    static bool isNumber(CXType t)
    {
        t = clang_getCanonicalType(t);
        return t.kind == CXType_Short || t.kind == CXType_Int || t.kind == CXType_Long ||
               t.kind == CXType_LongLong || t.kind == CXType_UShort || t.kind == CXType_UInt;
    }

    // parentName: the name of the class or namespace that declares c
    static std::string parentName(CXCursor c) { return text(clang_getCursorSpelling(clang_getCursorSemanticParent(c))); }

    // refuse: the read at c, in function, is one the recorder can't take: what says why
    void refuse(CXCursor c, const std::string& function, const std::string& what)
    {
        unsigned line = lineOf(clang_getCursorLocation(c));
        error(line, "zelvanor-steps can't record this read: " + what + " (in " + function + ")");
    }

    // wrapExtraction: STREAM >> TARGET as zelvanor_steps::extract(LINE, STREAM, TARGET)
    void wrapExtraction(CXCursor call, const std::string& function)
    {
        CXCursor stream = clang_Cursor_getArgument(call, 0), target = clang_Cursor_getArgument(call, 1);
        CXType type = clang_getCursorType(target);
        if (!isString(typeName(type)) && !isNumber(type)) {
            refuse(call, function, ">> into " + source.substr(begin(target), end(target) - begin(target)) +
                                       ", which is neither a std::string nor a whole number");
            return;
        }
        unsigned op = tokenAt(call, ">>", end(stream), begin(target));
        if (op == begin(target)) {
            refuse(call, function, "operator>> called by its name; write it as STREAM >> TARGET");
            return;
        }
        unsigned line = lineAt(op);
        unsigned span = end(call) - begin(call);
        edits.push_back({begin(call), 0, "zelvanor_steps::extract(" + std::to_string(line) + ", ", 2, span});
        edits.push_back({op, 2, ",", 1, span});
        edits.push_back({end(call), 0, ")", 0, span});
        reads.push_back({line, ">>", function});
    }

    // wrapGetline: std::getline(STREAM, TARGET...) as zelvanor_steps::getline(LINE, STREAM, TARGET...)
    void wrapGetline(CXCursor call, const std::string& function)
    {
        int arguments = clang_Cursor_getNumArguments(call);
        CXCursor stream = clang_Cursor_getArgument(call, 0);
        if (arguments < 2 || !isString(typeName(clang_getCursorType(clang_Cursor_getArgument(call, 1))))) {
            refuse(call, function, "a getline into anything but a std::string");
            return;
        }
        unsigned open = tokenAt(call, "(", begin(call), begin(stream));
        unsigned line = lineOf(clang_getCursorLocation(call));
        std::string callee = source.substr(begin(call), open - begin(call));
        if (callee.find('\n') != std::string::npos) {
            refuse(call, function, "a getline whose name and parenthesis stand on different lines");
            return;
        }
        unsigned span = end(call) - begin(call);
        edits.push_back({begin(call), open - begin(call), "zelvanor_steps::getline", 1, span});
        edits.push_back({open + 1, 0, std::to_string(line) + ", ", 2, span});
        reads.push_back({line, "getline", function});
    }

    // call: looks at one call inside function: wraps it, refuses it, or lets it be
    void call(CXCursor c, const std::string& function)
    {
        CXCursor callee = clang_getCursorReferenced(c);
        if (clang_Cursor_isNull(callee))
            return;
        CXCursorKind kind = clang_getCursorKind(callee);
        std::string name = text(clang_getCursorSpelling(callee)), parent = parentName(callee);
        bool istreamMember = kind == CXCursor_CXXMethod && parent == "basic_istream";
        bool freeExtraction = kind == CXCursor_FunctionDecl && name == "operator>>" &&
                              clang_Cursor_getNumArguments(callee) == 2 &&
                              isStream(typeName(clang_getArgType(clang_getCursorType(callee), 0)));
        bool getline = kind == CXCursor_FunctionDecl && name == "getline" && parent == "std";
        bool other = (istreamMember && name != "operator>>") || (kind == CXCursor_CXXMethod && name == "rdbuf") ||
                     (kind == CXCursor_FunctionDecl && name == "ws" && parent == "std") ||
                     (kind == CXCursor_Constructor && ITERATORS.count(parent)) ||
                     (kind == CXCursor_FunctionDecl && STDIO_READS.count(name) &&
                      !clang_Location_isFromMainFile(clang_getCursorLocation(callee)));
        if (freeExtraction && clang_Location_isFromMainFile(clang_getCursorLocation(callee)))
            return;  // an operator>> of this file: its own reads are wrapped where it stands
        bool extraction = (istreamMember && name == "operator>>") || freeExtraction;
        if (!extraction && !getline && !other)
            return;
        if (fromMacro(c))
            refuse(c, function, "it stems from a macro; write the read itself where the macro is used");
        else if (extraction)
            wrapExtraction(c, function);
        else if (getline)
            wrapGetline(c, function);
        else
            refuse(c, function, name);
    }

    // children: the cursors right below c
    static std::vector<CXCursor> children(CXCursor c)
    {
        std::vector<CXCursor> found;
        clang_visitChildren(
            c,
            [](CXCursor child, CXCursor, CXClientData data) {
                static_cast<std::vector<CXCursor>*>(data)->push_back(child);
                return CXChildVisit_Continue;
            },
            &found);
        return found;
    }

    // dependent: looks at an expression of a template whose type depends on the template's
    // parameters; a >> or a call of a stream's reading member there may read or not, and is refused
    void dependent(CXCursor c, const std::string& function)
    {
        std::vector<CXCursor> below = children(c);
        if (below.size() >= 2 && clang_getCursorKind(c) != CXCursor_CallExpr &&
            tokenAt(c, ">>", end(below[0]), begin(below[1])) < begin(below[1])) {
            refuse(c, function, ">> in a template, whose operands depend on its parameters");
            return;
        }
        if (clang_getCursorKind(c) != CXCursor_CallExpr || below.empty())
            return;
        std::string callee = text(clang_getCursorSpelling(c));
        if (clang_getCursorKind(below[0]) == CXCursor_MemberRefExpr)
            callee = lastToken(below[0]);
        for (CXCursor child : below)
            for (CXCursor part : children(child))
                if (clang_getCursorKind(part) == CXCursor_OverloadedDeclRef)
                    callee = text(clang_getCursorSpelling(part));
        if (TEMPLATE_READS.count(callee))
            refuse(c, function, (callee == "operator>>" ? std::string(">>") : callee) +
                                    " in a template, whose operands depend on its parameters");
    }

    // walk: looks at every call below c, in the function named function
    void walk(CXCursor c, const std::string& function)
    {
        struct Context {
            Rewriter* self;
            const std::string* function;
        } context{this, &function};
        clang_visitChildren(
            c,
            [](CXCursor child, CXCursor, CXClientData data) {
                Context* context = static_cast<Context*>(data);
                if (clang_getCursorType(child).kind == CXType_Dependent)
                    context->self->dependent(child, *context->function);
                else if (clang_getCursorKind(child) == CXCursor_CallExpr)
                    context->self->call(child, *context->function);
                CXCursor callee = clang_getCursorReferenced(child);
                CXCursorKind kind = clang_getCursorKind(callee);
                bool named = clang_getCursorKind(child) == CXCursor_DeclRefExpr ||
                             clang_getCursorKind(child) == CXCursor_MemberRefExpr;
                if (named && (kind == CXCursor_FunctionDecl || kind == CXCursor_CXXMethod) &&
                    clang_Location_isFromMainFile(clang_getCursorLocation(callee)))
                    context->self->calleesOf[*context->function].insert(
                        kind == CXCursor_CXXMethod ? parentName(callee) : text(clang_getCursorSpelling(callee)));
                return CXChildVisit_Recurse;
            },
            &context);
    }

    // body: the compound statement of a function's definition, or a null cursor
    static CXCursor body(CXCursor function)
    {
        CXCursor found = clang_getNullCursor();
        clang_visitChildren(
            function,
            [](CXCursor child, CXCursor, CXClientData data) {
                if (clang_getCursorKind(child) != CXCursor_CompoundStmt)
                    return CXChildVisit_Continue;
                *static_cast<CXCursor*>(data) = child;
                return CXChildVisit_Break;
            },
            &found);
        return found;
    }

    // lineText: line number of the source (from 1), without its line end
    std::string lineText(unsigned number) const
    {
        std::size_t at = 0;
        for (unsigned k = 1; k < number && at != std::string::npos; ++k)
            at = source.find('\n', at) + 1;
        std::size_t stop = source.find('\n', at);
        std::string line = source.substr(at, stop == std::string::npos ? std::string::npos : stop - at);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        return line;
    }

    // listAfter: the comma-separated items after label on a line of the comment, or none
    static std::vector<std::string> listAfter(const std::string& line, const std::string& label)
    {
        std::vector<std::string> items;
        if (line.compare(0, label.size(), label) != 0)
            return items;
        std::string rest = line.substr(label.size()) + ",";
        for (std::size_t from = 0, comma; (comma = rest.find(',', from)) != std::string::npos; from = comma + 1) {
            std::size_t a = rest.find_first_not_of(' ', from);
            if (a < comma)
                items.push_back(rest.substr(a, rest.find_last_not_of(' ', comma - 1) + 1 - a));
        }
        return items;
    }

    // define: adds the definition at file scope c, with the comment right above it
    void define(CXCursor c)
    {
        CXSourceRange r = clang_getCursorExtent(c);
        Definition d{text(clang_getCursorSpelling(c)), 0, lineOf(clang_getRangeStart(r)), lineOf(clang_getRangeEnd(r)), {}, {}};
        d.comment = d.line;
        while (d.comment > 1 && lineText(d.comment - 1).compare(0, 2, "//") == 0)
            --d.comment;
        for (unsigned k = d.comment; k < d.line; ++k) {
            std::string line = lineText(k);
            for (const std::string& h : listAfter(line, "// Headers: "))
                d.headers.push_back(h);
            for (const std::string& n : listAfter(line, "// Needs: "))
                d.needs.push_back(n);
        }
        definitions.push_back(d);
    }

    // literal: the text of a string literal's token, its escapes undone
    static std::string literal(const std::string& token)
    {
        std::string out;
        for (std::size_t k = token.find('"') + 1; k + 1 < token.size(); ++k) {
            char ch = token[k];
            if (ch == '\\' && k + 2 < token.size()) {
                char e = token[++k];
                ch = e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
            }
            out += ch;
        }
        return out;
    }

    // stringLiteral: the text of c when c is a string literal, through its conversions (to a
    // pointer, to a std::string)
    static std::string stringLiteral(CXCursor c)
    {
        CXCursorKind kind = clang_getCursorKind(c);
        if (kind == CXCursor_StringLiteral)
            return literal(text(clang_getCursorSpelling(c)));
        bool conversion = kind == CXCursor_UnexposedExpr ||
                          (kind == CXCursor_CallExpr &&
                           clang_getCursorKind(clang_getCursorReferenced(c)) == CXCursor_Constructor);
        if (!conversion)
            return "";
        std::string found;
        clang_visitChildren(
            c,
            [](CXCursor child, CXCursor, CXClientData data) {
                *static_cast<std::string*>(data) = stringLiteral(child);
                return CXChildVisit_Break;
            },
            &found);
        return found;
    }

    // mainCalls: the functions of this file that main hands a file's name, and the texts it prints
    void mainCalls(CXCursor main)
    {
        clang_visitChildren(
            main,
            [](CXCursor child, CXCursor, CXClientData data) {
                Rewriter* self = static_cast<Rewriter*>(data);
                if (clang_getCursorKind(child) != CXCursor_CallExpr || clang_Cursor_getNumArguments(child) < 2)
                    return CXChildVisit_Recurse;
                CXCursor callee = clang_getCursorReferenced(child);
                std::string name = text(clang_getCursorSpelling(callee));
                std::string first = stringLiteral(clang_Cursor_getArgument(child, 0));
                std::string second = stringLiteral(clang_Cursor_getArgument(child, 1));
                if (name == "operator<<" && !second.empty())
                    self->printed.push_back(second);
                else if (!first.empty() && clang_getCursorKind(callee) == CXCursor_FunctionDecl &&
                         clang_Location_isFromMainFile(clang_getCursorLocation(callee)))
                    self->calls.push_back({name, first, self->lineOf(clang_getCursorLocation(child))});
                return CXChildVisit_Recurse;
            },
            this);
    }

    // readsAny: whether function, or a function of this file that it calls, directly or not, reads
    bool readsAny(const std::string& function) const
    {
        std::set<std::string> seen = {function}, next = {function};
        while (!next.empty()) {
            std::string f = *next.begin();
            next.erase(next.begin());
            for (const Read& r : reads)
                if (r.function == f)
                    return true;
            auto callees = calleesOf.find(f);
            if (callees != calleesOf.end())
                for (const std::string& g : callees->second)
                    if (seen.insert(g).second)
                        next.insert(g);
        }
        return false;
    }

    // collect: the cursors at file scope in c (the file, a namespace, an extern "C" block), into
    // scope, and the definitions among them, where c is the file itself
    void collect(CXCursor c, std::vector<CXCursor>& scope, bool top)
    {
        struct Context {
            Rewriter* self;
            std::vector<CXCursor>* scope;
            bool top;
        } context{this, &scope, top};
        clang_visitChildren(
            c,
            [](CXCursor child, CXCursor, CXClientData data) {
                Context* context = static_cast<Context*>(data);
                if (!clang_Location_isFromMainFile(clang_getCursorLocation(child)))
                    return CXChildVisit_Continue;
                CXCursorKind kind = clang_getCursorKind(child);
                if (kind == CXCursor_Namespace || kind == CXCursor_LinkageSpec) {
                    context->self->collect(child, *context->scope, false);
                    return CXChildVisit_Continue;
                }
                if (context->top && clang_isCursorDefinition(child) && kind != CXCursor_MacroDefinition)
                    context->self->define(child);
                context->scope->push_back(child);
                return CXChildVisit_Continue;
            },
            &context);
    }

    // rewrite: every read of the source found, wrapped or refused, and each reader opened
    void rewrite()
    {
        std::vector<CXCursor> scope;
        collect(clang_getTranslationUnitCursor(unit), scope, true);
        for (CXCursor c : scope)
            walk(c, text(clang_getCursorSpelling(c)));
        for (CXCursor c : scope)
            if (text(clang_getCursorSpelling(c)) == "main" && clang_getCursorKind(c) == CXCursor_FunctionDecl &&
                clang_isCursorDefinition(c))
                mainCalls(c);
        std::vector<Call> readerCalls;
        for (const Call& c : calls)
            if (readsAny(c.reader)) {
                readerCalls.push_back(c);
                readers.insert(c.reader);
            }
        calls = readerCalls;
        if (readers.empty())
            error(1, "main hands no function of this file that reads the name of a file: there is no reader to trace");
        for (CXCursor c : scope) {
            CXCursor b = body(c);
            std::string name = text(clang_getCursorSpelling(c));
            if (readers.count(name) && !clang_Cursor_isNull(b))
                edits.push_back({begin(b) + 1, 0, " zelvanor_steps::Reader zelvanor_steps_reader(" + json(name) + ");",
                                 2, 0});
        }
    }

    // rewritten: the traced copy, the source with every edit made, in the order of the source
    std::string rewritten() const
    {
        std::vector<Edit> sorted = edits;
        std::sort(sorted.begin(), sorted.end(), [](const Edit& a, const Edit& b) {
            if (a.at != b.at)
                return a.at < b.at;
            if (a.order != b.order)
                return a.order < b.order;
            return a.order == 0 ? a.span < b.span : a.span > b.span;
        });
        std::string quoted;
        for (char c : path)
            quoted += c == '\\' || c == '"' ? std::string("\\") + c : std::string(1, c);
        std::string copy = "#include \"steps.h\"\n#line 1 \"" + quoted + "\"\n";
        unsigned at = 0;
        for (const Edit& e : sorted) {
            copy.append(source, at, e.at - at);
            copy += e.text;
            at = e.at + e.length;
        }
        return copy.append(source, at, std::string::npos);
    }

    // index: the program's index, as JSON
    std::string index() const
    {
        std::string out = "{\n  \"source\": " + json(path) + ",\n  \"definitions\": [";
        for (std::size_t k = 0; k < definitions.size(); ++k) {
            const Definition& d = definitions[k];
            out += std::string(k ? "," : "") + "\n    {\"name\": " + json(d.name) + ", \"comment\": " +
                   std::to_string(d.comment) + ", \"line\": " + std::to_string(d.line) + ", \"last\": " +
                   std::to_string(d.last) + ", \"headers\": " + jsonList(d.headers) + ", \"needs\": " +
                   jsonList(d.needs) + "}";
        }
        out += "\n  ],\n  \"readers\": [";
        for (std::size_t k = 0; k < calls.size(); ++k)
            out += std::string(k ? "," : "") + "\n    {\"name\": " + json(calls[k].reader) + ", \"file\": " +
                   json(calls[k].file) + ", \"line\": " + std::to_string(calls[k].line) + "}";
        out += "\n  ],\n  \"printed\": " + jsonList(printed) + ",\n  \"reads\": [";
        for (std::size_t k = 0; k < reads.size(); ++k)
            out += std::string(k ? "," : "") + "\n    {\"line\": " + std::to_string(reads[k].line) + ", \"read\": " +
                   json(reads[k].kind) + ", \"function\": " + json(reads[k].function) + "}";
        return out + "\n  ]\n}\n";
    }
};

// parse: the source parsed as C++17, or false after writing its errors
bool parse(Rewriter& r, CXIndex index)
{
    const char* const arguments[] = {"-x", "c++", "-std=c++17"};
    CXErrorCode code = clang_parseTranslationUnit2(index, r.path.c_str(), arguments, 3, nullptr, 0,
                                                   CXTranslationUnit_None, &r.unit);
    if (code != CXError_Success) {
        std::cerr << r.path << ": can't be parsed\n";
        return false;
    }
    bool failed = false;
    for (unsigned k = 0, n = clang_getNumDiagnostics(r.unit); k < n; ++k) {
        CXDiagnostic d = clang_getDiagnostic(r.unit, k);
        if (clang_getDiagnosticSeverity(d) >= CXDiagnostic_Error) {
            std::cerr << text(clang_formatDiagnostic(d, clang_defaultDiagnosticDisplayOptions())) << "\n";
            failed = true;
        }
        clang_disposeDiagnostic(d);
    }
    return !failed;
}

// writeFile: bytes into the file at path; false, with a message, when it can't be written
bool writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    out.close();
    if (!out)
        std::cerr << path << ": can't be written\n";
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv)
{
    std::string indexPath;
    bool usage = argc != 3 && !(argc == 5 && std::string(argv[3]) == "--index");
    if (usage) {
        std::cerr << "usage: zelvanor-rewrite SOURCE COPY [--index INDEX]\n";
        return 1;
    }
    if (argc == 5)
        indexPath = argv[4];
    Rewriter r;
    r.path = argv[1];
    std::ifstream in(r.path, std::ios::binary);
    if (!in) {
        std::cerr << r.path << ": can't be read\n";
        return 1;
    }
    r.source.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    CXIndex index = clang_createIndex(0, 0);
    bool parsed = parse(r, index);
    if (parsed)
        r.rewrite();
    bool written = parsed && r.errors == 0 && writeFile(argv[2], r.rewritten()) &&
                   (indexPath.empty() || writeFile(indexPath, r.index()));
    if (r.unit != nullptr)
        clang_disposeTranslationUnit(r.unit);
    clang_disposeIndex(index);
    return written ? 0 : 1;
}

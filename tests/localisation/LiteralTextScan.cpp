/*
 * Finds text literals in C++ source that would reach the player without going through the text
 * table. Scan() first blanks out the comments, then looks at calls of the known widget functions
 * and at assignments to text, and hands the expressions it finds to Literals(), which decides
 * which strings are shown. All steps work with positions in the same blanked copy, so a finding's
 * line number fits the original source.
 */
#include "LiteralTextScan.h"

#include <algorithm>
#include <cctype>
#include <regex>

namespace literal_scan {

// Comments become spaces instead of being cut out, and line breaks are kept, so the result has the
// same length and the same lines as the input.
std::string WithoutComments(const std::string& s) {
    std::string out = s;
    size_t i = 0;
    while (i < out.size()) {
        char c = out[i];
        if (c == '"' || c == '\'') {
            char q = c;
            // Quoted text is stepped over whole, so a // inside a string does not start a comment.
            // A backslash skips the next character, which keeps an escaped quote from ending the
            // string.
            for (++i; i < out.size() && out[i] != q; ++i)
                if (out[i] == '\\') ++i;
            ++i;
        } else if (c == '/' && i + 1 < out.size() && out[i + 1] == '/') {
            while (i < out.size() && out[i] != '\n') out[i++] = ' ';
        } else if (c == '/' && i + 1 < out.size() && out[i + 1] == '*') {
            while (i + 1 < out.size() && !(out[i] == '*' && out[i + 1] == '/')) {
                if (out[i] != '\n') out[i] = ' ';
                ++i;
            }
            if (i + 1 < out.size()) out[i] = out[i + 1] = ' ';
            i += 2;
        } else {
            ++i;
        }
    }
    return out;
}

namespace {

// A half-open range into the source: end is the position of the comma or bracket that closes the
// argument.
struct Arg {
    size_t begin, end;
};

// The top-level arguments of the call whose '(' is at `open`.
std::vector<Arg> Arguments(const std::string& s, size_t open) {
    // Depth becomes 1 at the opening bracket itself, and only commas at depth 1 split. Label(a,
    // f(b, c), d) therefore gives three arguments, and an empty pair of brackets gives a single
    // empty one.
    std::vector<Arg> args;
    int depth = 0;
    size_t start = open + 1;
    for (size_t i = open; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"') {
            for (++i; i < s.size() && s[i] != '"'; ++i)
                if (s[i] == '\\') ++i;
        } else if (c == '(' || c == '{' || c == '[') {
            ++depth;
        } else if (c == ')' || c == '}' || c == ']') {
            if (--depth == 0) {
                args.push_back({start, i});
                return args;
            }
        } else if (c == ',' && depth == 1) {
            args.push_back({start, i});
            start = i + 1;
        }
    }
    // Reached only if the call never closes; the arguments completed so far are returned without
    // the last.
    return args;
}

int LineOf(const std::string& s, size_t pos) { return 1 + int(std::count(s.begin(), s.begin() + long(pos), '\n')); }

// "x{0}" has no two letters together and is passed over, while "OK" counts. The cast is needed
// because isalpha is undefined for negative char values, which UTF-8 bytes can be.
bool HasWord(const std::string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i)
        if (std::isalpha(static_cast<unsigned char>(text[i])) && std::isalpha(static_cast<unsigned char>(text[i + 1])))
            return true;
    return false;
}

// Literals with two letters in a row that reach the widget as they stand: those of the
// expression itself, or the pattern of an l10n::Format. A literal handed to any other call
// (a table key to Tr, a preference key, a date format) is that call's business.
void Literals(const std::string& s, size_t begin, size_t end, std::vector<Finding>& out) {
    // The first entry stands for the expression itself and is never popped. In l10n::Format("Level
    // {0}", Tr("key")) the pattern is reported: Format pushes true and it is the first argument.
    // "key" is not, because Tr pushes false.
    std::vector<bool> shown{true};  // per open parenthesis: does its first argument reach the widget?
    bool firstArg = true;
    for (size_t i = begin; i < end; ++i) {
        char c = s[i];
        if (c == '"') {
            size_t j = i + 1;
            for (; j < end && s[j] != '"'; ++j)
                if (s[j] == '\\') ++j;
            std::string text = s.substr(i + 1, j - i - 1);
            bool reaches = shown.size() == 1 || (shown.back() && firstArg);
            if (reaches && HasWord(text)) out.push_back({LineOf(s, i), text});
            i = j;
        } else if (c == '(') {
            static const std::string fmt = "l10n::Format";
            // Compares the characters just before the bracket; the length check keeps the
            // subtraction from going below zero near the start.
            bool isFormat = i >= fmt.size() && s.compare(i - fmt.size(), fmt.size(), fmt) == 0;
            shown.push_back(isFormat);
            firstArg = true;
        } else if (c == ')') {
            if (shown.size() > 1) shown.pop_back();
            firstArg = false;
        } else if (c == ',') {
            firstArg = false;
        }
    }
}

}  // namespace

std::vector<Finding> Scan(const std::string& source) {
    std::string s = WithoutComments(source);
    std::vector<Finding> out;
    // Which arguments of each call are seen by the player (-1: all of them).
    static const std::regex call(R"(\b(Label|MakeButton|Text|BuildShell|SetText|ShowMessage|ShowToast)\s*\()");
    for (std::sregex_iterator it(s.begin(), s.end(), call), e; it != e; ++it) {
        std::string name = (*it)[1];
        // The match ends with the opening bracket, so its last character is where Arguments() has
        // to begin.
        size_t open = size_t(it->position() + it->length() - 1);
        auto args = Arguments(s, open);
        std::vector<int> seen;
        // Positions count from 0, so 2 is the third argument.
        if (name == "Label" || name == "MakeButton" || name == "Text") seen = {2};
        else if (name == "BuildShell") seen = {3, 4};
        for (size_t i = 0; i < args.size(); ++i) {
            bool shown = seen.empty() || std::find(seen.begin(), seen.end(), int(i)) != seen.end();
            if (shown) Literals(s, args[i].begin, args[i].end, out);
        }
    }
    // The lookahead rejects a comparison with ==, and the captured part runs to the next
    // semicolon, over several lines if need be.
    static const std::regex assign(R"(\btext\s*=(?!=)\s*([^;]*);)");
    for (std::sregex_iterator it(s.begin(), s.end(), assign), e; it != e; ++it)
        Literals(s, size_t(it->position(1)), size_t(it->position(1) + it->length(1)), out);
    // Calls and assignments were collected in two passes, so the findings are put in line order at
    // the end. The order within one line is not fixed.
    std::sort(out.begin(), out.end(), [](const Finding& a, const Finding& b) { return a.line < b.line; });
    return out;
}

}  // namespace literal_scan

/*
 * Reads a text table and gathers its defects as lines of text, going on after a defect so that one
 * run reports many. Parser issues, header, row counts and the font come first. Then each row is
 * walked twice: cell by cell for markup, encoding and glyphs, and again across the columns to
 * compare the markup kept from the first walk. ReadMarkup returns its lists sorted, so that
 * comparison ignores word order. The font is opened once per check and closed when the check
 * returns.
 */
#include "localisation/TextTableCheck.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>

#include <SDL_ttf.h>

#include "localisation/TextTable.h"

namespace l10n {
namespace {

// The only markup the text widgets are given.
const std::set<std::string, std::less<>> kKnownTags = {
    "<color=black>",   "<color=red>",     "<color=yellow>",  "<color=#9ccd2b>", "<color=#f6ff00>",
    "<color=#ff0084>", "<color=#ffbd59>", "<color=#fff600>", "<color=#fffc00>", "<color=#ffff00>",
    "</color>",        "<size=35>",       "<size=60>",       "</size>",         "<sprite index=0>",
    "<sprite index=1>", "<sprite index=2>",
};

// Rows whose numbers are written into some columns where the others have a placeholder.
struct PlaceholderException {
    const char* key;
    // Indexed like TextTable::columns, so entry 0 is the first column after the key. With the
    // columns en fr de es pt ja, the row below has its number written in for en and ja and a
    // placeholder in the four between.
    std::array<bool, 6> numberWritten;
};
const PlaceholderException kPlaceholderExceptions[] = {
    {"level_unlock_powerup", {true, false, false, false, false, true}},
};

// Decodes UTF-8; false on a malformed sequence.
bool DecodeUtf8(std::string_view s, std::vector<char32_t>& out) {
    // On failure out keeps the characters decoded so far, so its content counts only after a true
    // result.
    out.clear();
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The high bits of the lead byte give the length: 0xC3 >> 5 is 6, so two bytes. 0 marks a
        // byte that cannot start a sequence, such as 0x80.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + size_t(len) > s.size()) return false;
        char32_t cp = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((cc >> 6) != 2) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // The smallest code point each length may carry, indexed by length. The bytes C0 AF decode
        // to 0x2F, which is below 0x80 and refused as overlong. Surrogates and values above
        // 0x10FFFF are refused as well.
        static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        out.push_back(cp);
        i += size_t(len);
    }
    return true;
}

std::string Hex(char32_t cp) {
    char buf[16];
    snprintf(buf, sizeof buf, "U+%04X", unsigned(cp));
    return buf;
}

std::string Join(const std::vector<std::string>& v) {
    if (v.empty()) return "none";
    std::string s;
    for (auto& x : v) s += (s.empty() ? "" : " ") + x;
    return s;
}

// Answers whether the font has a glyph for a character. Copying is off because the destructor
// closes the font and may stop the library, which two copies would do twice.
class FontCoverage {
public:
    explicit FontCoverage(const std::string& path) {
        if (path.empty()) return;
        // The library is stopped later only if it was started here, so a program that already uses
        // it keeps it running.
        if (!TTF_WasInit()) {
            if (TTF_Init() != 0) {
                error_ = std::string("cannot start the font library: ") + TTF_GetError();
                return;
            }
            ownsInit_ = true;
        }
        font_ = TTF_OpenFont(path.c_str(), 16);
        if (!font_) error_ = "cannot open the font " + path + ": " + TTF_GetError();
    }
    ~FontCoverage() {
        // The font has to be closed before the library that opened it is shut down.
        if (font_) TTF_CloseFont(font_);
        if (ownsInit_) TTF_Quit();
    }
    FontCoverage(const FontCoverage&) = delete;
    FontCoverage& operator=(const FontCoverage&) = delete;

    bool active() const { return font_ != nullptr; }
    const std::string& error() const { return error_; }
    bool Covers(char32_t cp) {
        // The spaces the renderer swaps for ones the family has (eng::UseDrawableSpaces).
        if (cp == 0x202F) cp = 0xA0;
        if (cp == 0x2009 || cp == 0x200A) cp = 0x20;
        // The cache is keyed by the swapped character, so U+2009, U+200A and U+0020 share one
        // entry.
        auto it = cache_.find(cp);
        if (it != cache_.end()) return it->second;
        bool ok = TTF_GlyphIsProvided32(font_, Uint32(cp)) != 0;
        cache_.emplace(cp, ok);
        return ok;
    }

private:
    TTF_Font* font_ = nullptr;
    bool ownsInit_ = false;
    std::string error_;
    std::map<char32_t, bool> cache_;
};

}  // namespace

// Scans bytes, which is enough for UTF-8: no byte of a multi-byte character equals an ASCII brace,
// bracket or line break. "<color=red>{0}</color>" gives one placeholder, two tags and no problems.
TextMarkup ReadMarkup(std::string_view text) {
    TextMarkup m;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\n') {
            ++m.lineBreaks;
        } else if (c == '{' || c == '}') {
            // A doubled brace is skipped as a pair, so "{{0}}" holds no placeholder.
            if (i + 1 < text.size() && text[i + 1] == c) {  // escaped brace
                ++i;
                continue;
            }
            size_t j = i + 1;
            while (c == '{' && j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
            // Takes at least one digit with the closing brace right behind it. {12} counts; {name}
            // does not and gives two problems, one for each brace.
            if (c == '{' && j > i + 1 && j < text.size() && text[j] == '}') {
                m.placeholders.emplace_back(text.substr(i, j - i + 1));
                i = j;
            } else {
                m.problems.push_back(std::string("a stray \"") + c + "\"");
            }
        } else if (c == '<' || c == '>') {
            // Stops at the next bracket of either kind, so in "a < b <size=35>" the first < is
            // stray and the tag behind it is still read. A > that closes nothing is stray too.
            size_t close = c == '<' ? text.find_first_of("<>", i + 1) : std::string_view::npos;
            if (close != std::string_view::npos && text[close] == '>') {
                std::string tag(text.substr(i, close - i + 1));
                if (!kKnownTags.count(tag)) m.problems.push_back("the unknown tag " + tag);
                // Unknown tags are listed as well, so they still take part in the comparison
                // between columns.
                m.tags.push_back(std::move(tag));
                i = close;
            } else {
                m.problems.push_back(std::string("a stray \"") + c + "\"");
            }
        }
    }
    // Sorting lets a translation use another order. Repeats stay in the list, so {0} used twice in
    // one column and once in another is a difference.
    std::sort(m.placeholders.begin(), m.placeholders.end());
    std::sort(m.tags.begin(), m.tags.end());
    return m;
}

TextCheckResult CheckTextTable(std::string_view content, const TextCheckOptions& options) {
    TextCheckResult result;
    auto fail = [&](int line, const std::string& key, const std::string& msg) {
        result.errors.push_back("line " + std::to_string(line) + (key.empty() ? "" : " " + key) + ": " + msg);
    };

    std::vector<TextTableIssue> issues;
    TextTable table = ParseTextTable(content, issues);
    for (auto& i : issues) fail(i.line, i.key, i.message);
    // Counts the rows the parser kept, so a broken row is reported as an issue and can also upset
    // the row counts below.
    result.rows = int(table.keys.size());
    if (!options.expectedColumns.empty() && table.columns != options.expectedColumns)
        fail(1, "", "the header names the columns " + Join(table.columns) + ", expected " + Join(options.expectedColumns));
    if (options.expectedRows >= 0 && result.rows != options.expectedRows)
        fail(0, "", std::to_string(result.rows) + " rows, expected " + std::to_string(options.expectedRows));
    if (result.rows < options.minRows)
        fail(0, "", std::to_string(result.rows) + " rows, expected at least " + std::to_string(options.minRows));

    FontCoverage font(options.fontPath);
    // A font that does not open costs one error. The glyph test below is then skipped instead of
    // flagging each character.
    if (!options.fontPath.empty() && !font.active()) fail(0, "", font.error());

    std::vector<char32_t> cps;
    for (size_t r = 0; r < table.keys.size(); ++r) {
        const std::string& key = table.keys[r];
        const int line = table.lines[r];
        const auto& cells = table.cells[r];
        const PlaceholderException* exception = nullptr;
        for (auto& e : kPlaceholderExceptions)
            if (key == e.key) exception = &e;

        std::vector<TextMarkup> marks;
        for (size_t c = 0; c < cells.size(); ++c) {
            const std::string& col = table.columns[c];
            const std::string& text = cells[c];
            ++result.cells;
            // Stored before the decoding test can skip the rest of the cell, so marks[c] still
            // belongs to columns[c] in the comparison below.
            marks.push_back(ReadMarkup(text));
            if (text.empty()) fail(line, key, "column " + col + " is empty");
            for (auto& p : marks.back().problems) fail(line, key, "column " + col + " has " + p);
            if (!DecodeUtf8(text, cps)) {
                fail(line, key, "column " + col + " is not valid UTF-8");
                continue;
            }
            for (char32_t cp : cps) {
                // Line breaks may appear in a cell. A tab may not: written \t in the file, it
                // arrives here unescaped and is reported as U+0009.
                if (cp == '\n') continue;
                if (cp < 0x20 || cp == 0x7F) {
                    fail(line, key, "column " + col + " has the control character " + Hex(cp));
                } else if (font.active() && !font.Covers(cp)) {
                    fail(line, key, "column " + col + " uses " + Hex(cp) + ", which the font does not draw");
                }
            }
        }
        if (marks.empty()) continue;

        // Placeholders follow the English cell, or for an exception row the first column that
        // has them; the columns with the number written in must have none.
        size_t ref = 0;
        // With the flags {true, false, false, false, false, true} ref stops at 1, so the second
        // column sets the placeholders. Ordinary rows keep ref at 0.
        if (exception)
            while (ref < marks.size() && ref < 6 && exception->numberWritten[ref]) ++ref;
        for (size_t c = 0; c < marks.size(); ++c) {
            const std::string& col = table.columns[c];
            bool written = exception && c < 6 && exception->numberWritten[c];
            if (written) {
                if (!marks[c].placeholders.empty())
                    fail(line, key, "column " + col + " should have its number written in, not " + Join(marks[c].placeholders));
            } else if (ref < marks.size() && marks[c].placeholders != marks[ref].placeholders) {
                fail(line, key, "column " + col + " has the placeholders " + Join(marks[c].placeholders) + ", " +
                                    table.columns[ref] + " has " + Join(marks[ref].placeholders));
            }
            // Tags and line breaks are measured against column 0 even on an exception row; just
            // the placeholders use ref.
            if (marks[c].tags != marks[0].tags)
                fail(line, key, "column " + col + " has the tags " + Join(marks[c].tags) + ", " + table.columns[0] + " has " +
                                    Join(marks[0].tags));
            if (options.sameLineBreaks && marks[c].lineBreaks != marks[0].lineBreaks)
                fail(line, key, "column " + col + " has " + std::to_string(marks[c].lineBreaks) + " line breaks, " +
                                    table.columns[0] + " has " + std::to_string(marks[0].lineBreaks));
        }
    }
    return result;
}

}  // namespace l10n

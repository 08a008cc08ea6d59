// Checks a text table before it ships: every cell filled, valid UTF-8, the same placeholders,
// markup tags and line breaks as the English cell, only known tags, and every character drawn
// by the game's font.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/FontLibrary.h"

namespace l10n {

inline constexpr const char* GAME_FONT = eng::GAME_FONT_REGULAR;

struct TextCheckOptions {
    std::string fontPath = GAME_FONT;  // empty: skip the font check
    int expectedRows = -1;             // -1: any number of rows
    int minRows = 0;                   // rows the table holds at least (texts are added over time)
    std::vector<std::string> expectedColumns;  // empty: any header
    // Every column breaks its lines where English does (off for prose that wraps by itself,
    // such as the home quotations, whose line breaks only suit the English words).
    bool sameLineBreaks = true;
};

struct TextCheckResult {
    std::vector<std::string> errors;
    int rows = 0;
    int cells = 0;
    bool ok() const { return errors.empty(); }
};

TextCheckResult CheckTextTable(std::string_view content, const TextCheckOptions& options);

// The markup of one text, as compared between columns.
struct TextMarkup {
    std::vector<std::string> placeholders;  // "{0}", sorted
    std::vector<std::string> tags;          // "<color=red>", sorted
    int lineBreaks = 0;
    std::vector<std::string> problems;      // stray braces or angle brackets, unknown tags
};
TextMarkup ReadMarkup(std::string_view text);

}  // namespace l10n

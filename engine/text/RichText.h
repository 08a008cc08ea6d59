// Rich-text markup used by every text in the game: <color=...>, <size=N>, <b> and inline
// <sprite index=N> icons. Parsing never fails: a tag we do not understand is shown as typed.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace eng {

// A stretch of text with one style. Unset colour/size mean "the text's own".
struct TextSpan {
    std::string text;             // UTF-8; empty for a sprite
    std::optional<Color> color;
    float size = 0;               // 0: the base size
    bool bold = false;
    int spriteIndex = -1;         // >= 0: an inline icon, text is empty

    bool operator==(const TextSpan&) const = default;
};

// Splits `text` into styled spans. Adjacent text with the same style is merged.
std::vector<TextSpan> ParseRichText(std::string_view text);

// The same text with no markup at all (for texts with rich text turned off).
std::vector<TextSpan> PlainText(std::string_view text);

// "red", "Grey", "#rrggbb", "#rrggbbaa" (and "#rgb"); nothing for anything else.
std::optional<Color> ParseColor(std::string_view nameOrHex);

// UTF-8 helper: byte length of the code point starting at text[pos] (1 for a broken byte).
size_t Utf8Length(std::string_view text, size_t pos);

}  // namespace eng

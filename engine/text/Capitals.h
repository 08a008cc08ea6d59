// Capitals of UTF-8 text, for the titles and captions the views draw in capitals.
#pragma once
#include <string>
#include <string_view>

namespace eng {

// Every small letter of the Latin, Greek and Cyrillic alphabets takes its capital (é -> É,
// œ -> Œ, ÿ -> Ÿ, ı -> I); German ß becomes "SS", as German writes a word in capitals (the
// capital ẞ is allowed but not the rule). Digits, signs, marks and broken bytes stay as they are.
std::string Utf8Upper(std::string_view text);

}  // namespace eng

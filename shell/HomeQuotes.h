// The home screen's quotation table: 102 rows of quotation and author, in a fixed order, in
// each language the player can choose (assets/localisation/quotes.tsv).
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace HomeQuotes {
inline constexpr const char* RESOURCE_PATH = "localisation/quotes.tsv";
// Quotation and author in language `id`; a long quotation may carry "\n" where it wraps.
std::vector<std::pair<std::string, std::string>> Rows(int id);
}  // namespace HomeQuotes

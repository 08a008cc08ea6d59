// A text table of the game's own data (home quotations, chapter names) in the three languages
// a player can choose: the text-table file format with the columns "en", "fr" and "de", read
// once from its resource and indexed with the language id of LanguageControl.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace l10n {

class LanguageTable {
public:
    static constexpr int LANGUAGES = 3;  // English, French, German
    using Row = std::array<std::string, LANGUAGES>;

    // The table of a resource, loaded on first use and kept; a missing or broken file is logged
    // and reads as an empty table.
    static const LanguageTable& Shipped(const std::string& resourcePath);
    // Parses file content; problems are logged with `source`.
    static LanguageTable FromText(std::string_view content, std::string_view source);

    // The row's text in language `id` (0 English, 1 French, 2 German; others read English);
    // nullptr for an unknown key.
    const std::string* Find(std::string_view key, int id) const;
    // Find, or `fallback` for an unknown key.
    std::string Get(std::string_view key, int id, std::string_view fallback) const;

    const std::vector<std::string>& Keys() const { return keys_; }
    const Row* RowOf(std::string_view key) const;
    size_t Size() const { return rows_.size(); }

private:
    std::vector<std::string> keys_;
    std::vector<Row> rows_;
    std::unordered_map<std::string, size_t> index_;
};

}  // namespace l10n

/*
 * Turns a parsed text table into rows with one text per language, found by key. FromText picks out
 * the language columns, fills gaps with English and records each row's position; Shipped keeps one
 * such table per resource path. Find and Get go through RowOf, so a key lookup has one
 * implementation.
 */
#include "localisation/LanguageTable.h"

#include <map>
#include <memory>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "localisation/TextTable.h"

namespace l10n {

LanguageTable LanguageTable::FromText(std::string_view content, std::string_view source) {
    LanguageTable t;
    std::vector<TextTableIssue> issues;
    TextTable parsed = ParseTextTable(content, issues);
    for (auto& i : issues)
        eng::Log::Error("[Language] " + std::string(source) + ":" + std::to_string(i.line) + " " + i.key + " " + i.message);
    static const char* const kColumns[LANGUAGES] = {"en", "fr", "de"};
    // Here -1 means the column is absent. A file without "de" still loads: its German cells stay
    // empty and are filled from English below.
    int column[LANGUAGES] = {-1, -1, -1};
    for (int l = 0; l < LANGUAGES; ++l)
        for (size_t c = 0; c < parsed.columns.size(); ++c)
            if (parsed.columns[c] == kColumns[l]) column[l] = int(c);
    // A table with no rows skips this check, so empty content does not add a complaint about
    // English.
    if (!parsed.keys.empty() && column[0] < 0) {
        eng::Log::Error("[Language] " + std::string(source) + " has no English column");
        return t;
    }
    for (size_t r = 0; r < parsed.keys.size(); ++r) {
        Row row;
        for (int l = 0; l < LANGUAGES; ++l)
            if (column[l] >= 0) row[size_t(l)] = parsed.cells[r][size_t(column[l])];
        // A missing translation shows the English text rather than nothing.
        for (int l = 1; l < LANGUAGES; ++l)
            if (row[size_t(l)].empty()) {
                eng::Log::Error("[Language] " + std::string(source) + " " + parsed.keys[r] + " has no " + kColumns[l] + " text");
                row[size_t(l)] = row[0];
            }
        // Rows are indexed by position, taken before the push: the first gets 0. Positions stay
        // right when the vector grows, where pointers would not.
        t.index_.emplace(parsed.keys[r], t.rows_.size());
        t.keys_.push_back(parsed.keys[r]);
        t.rows_.push_back(std::move(row));
    }
    return t;
}

const LanguageTable& LanguageTable::Shipped(const std::string& resourcePath) {
    static std::map<std::string, std::unique_ptr<LanguageTable>> loaded;
    // A first request creates an empty slot. A failed load fills it too, with an empty table, so
    // the file is not tried again.
    auto& slot = loaded[resourcePath];
    if (!slot) {
        auto content = eng::Resources::Load(resourcePath);
        if (!content) eng::Log::Error("[Language] the text table " + resourcePath + " is missing; English texts stand in");
        slot = std::make_unique<LanguageTable>(FromText(content ? *content : std::string_view(), resourcePath));
    }
    return *slot;
}

// The pointer leads into rows_ and is good only as long as the table lives; Shipped tables stay in
// a static map.
const LanguageTable::Row* LanguageTable::RowOf(std::string_view key) const {
    auto it = index_.find(std::string(key));
    return it == index_.end() ? nullptr : &rows_[it->second];
}

const std::string* LanguageTable::Find(std::string_view key, int id) const {
    const Row* row = RowOf(key);
    if (!row) return nullptr;
    return &(*row)[size_t(id >= 0 && id < LANGUAGES ? id : 0)];
}

std::string LanguageTable::Get(std::string_view key, int id, std::string_view fallback) const {
    const std::string* s = Find(key, id);
    return s ? *s : std::string(fallback);
}

}  // namespace l10n

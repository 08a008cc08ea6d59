#include "shell/HomeQuotes.h"

#include "localisation/LanguageTable.h"

std::vector<std::pair<std::string, std::string>> HomeQuotes::Rows(int id) {
    const auto& table = l10n::LanguageTable::Shipped(RESOURCE_PATH);
    std::vector<std::pair<std::string, std::string>> rows;
    // Rows "quote_N" hold the quotations, each followed by its author's row "quote_N_by".
    for (const auto& key : table.Keys()) {
        if (key.ends_with("_by")) continue;
        rows.emplace_back(*table.Find(key, id), table.Get(key + "_by", id, ""));
    }
    return rows;
}

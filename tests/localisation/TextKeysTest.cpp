// Every text the game shows comes from a table that holds it in English, French and German: the
// keys the code reads are rows of the table it reads them from, and those rows are translated.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "TextKeyScan.h"
#include "engine/Files.h"
#include "localisation/DataMultiLanguageController.h"
#include "localisation/LanguageTable.h"
#include "localisation/TextTable.h"
#include "modes/VipPuzzleController.h"
#include "shell/BackGroundController.h"
#include "shell/HomeQuotes.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Rows of a shipped table by key, with their raw cells by column name.
std::map<std::string, std::map<std::string, std::string>> Rows(const char* file) {
    std::vector<l10n::TextTableIssue> issues;
    auto t = l10n::ParseTextTable(Read(fs::path(WV_SOURCE_DIR) / "assets/localisation" / file), issues);
    std::map<std::string, std::map<std::string, std::string>> out;
    for (size_t r = 0; r < t.keys.size(); ++r)
        for (size_t c = 0; c < t.columns.size(); ++c) out[t.keys[r]][t.columns[c]] = t.cells[r][c];
    return out;
}

std::vector<std::string> Keys(const std::string& source) {
    std::vector<std::string> out;
    for (auto& k : key_scan::Scan(source)) out.push_back(k.key);
    return out;
}

}  // namespace

TEST(TextKeys, ScannerFindsTheKeysCodeReads) {
    struct Case {
        const char* what;
        const char* source;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"table readers", R"(UiKit::Tr("a_b"); Tr("c"); DataMultiLanguage::Get("d", id); DataMultiLanguage::Has("e");)",
         {"a_b", "c", "d", "e"}},
        {"a file's own helper",
         "std::string Tx(const char* key) { return DataMultiLanguage::Get(key, LanguageControl::CurrentId()); }\n"
         "void F() { t->text = Tx(\"spin\"); }",
         {"spin"}},
        {"a helper with a fallback", "std::string UiText(const char* key, const char* fb) {\n"
                                     " if (DataMultiLanguage::Has(key)) return DataMultiLanguage::Get(key, 0); return fb; }\n"
                                     "x = UiText(\"how_to\", \"HOW\");",
         {"how_to"}},
        {"a choice of keys", R"(Label(b, "Title", Tr(n == 0 ? "bf_bundle" : "bf_mega"), 30, {});)", {"bf_bundle", "bf_mega"}},
        {"an array of keys", "const char* const kDays[] = {\"monday\", \"tuesday\"};\nt = DataMultiLanguage::Get(kDays[i], id);",
         {"monday", "tuesday"}},
        {"a key put together", R"(Tr("brainMasterGuide" + std::to_string(i)); Tr(prefix + "x");)", {}},
        {"not keys", R"(// Tr("commented")
            Find("Panel"); Label("Title", p, Tr(key), 20); MyTr("x"); a.Tr("y");)",
         {}},
    };
    for (auto& c : cases) EXPECT_EQ(Keys(c.source), c.keys) << c.what;
}

// Every key of the UI table the game's code reads is a row of it, in French and German too.
TEST(TextKeys, EveryKeyTheCodeReadsIsATranslatedRow) {
    const auto rows = Rows("ui_text.tsv");
    const fs::path root = WV_SOURCE_DIR;
    int found = 0;
    for (const char* dir : {"app", "foundation", "localisation", "puzzle", "level", "shell", "online", "modes", "events", "shop"}) {
        for (auto& e : fs::recursive_directory_iterator(root / dir)) {
            if (e.path().extension() != ".cpp") continue;
            std::string rel = fs::relative(e.path(), root).generic_string();
            for (auto& k : key_scan::Scan(Read(e.path()))) {
                ++found;
                auto it = rows.find(k.key);
                if (it == rows.end()) {
                    ADD_FAILURE() << rel << ":" << k.line << " reads \"" << k.key << "\", which ui_text.tsv lacks";
                    continue;
                }
                for (const char* lang : {"fr", "de"}) {
                    auto cell = it->second.find(lang);
                    if (cell == it->second.end() || cell->second.empty())
                        ADD_FAILURE() << rel << ":" << k.line << " reads \"" << k.key << "\", which has no " << lang << " text";
                }
            }
        }
    }
    EXPECT_GT(found, 300);  // the scan sees the code's reads at all
}

// The scene-held texts: each array the code reads has a row, and a text in every language.
TEST(TextKeys, EverySceneTextIsARowInEveryLanguage) {
    const std::string header = Read(fs::path(WV_SOURCE_DIR) / "localisation/DataMultiLanguageController.h");
    const std::regex field(R"(\bTexts\s+(\w+);)");
    const DataMultiLanguageController texts;
    int fields = 0;
    for (auto it = std::sregex_iterator(header.begin(), header.end(), field); it != std::sregex_iterator(); ++it) {
        ++fields;
        std::string name = (*it)[1];
        const auto* t = texts.Find(name);
        ASSERT_NE(t, nullptr) << name;
        for (int id = 0; id < 3; ++id) {
            const std::string& s = DataMultiLanguageController::Text(*t, id);
            EXPECT_FALSE(s.empty() || s == name) << name << " has no text for language " << id;
        }
    }
    EXPECT_EQ(fields, 41);
}

// The game's own tables: every quotation with its author, and every chapter's name, in French
// and German.
TEST(TextKeys, QuotationsAndChapterNamesAreTranslated) {
    const auto quotes = Rows("quotes.tsv");
    EXPECT_EQ(quotes.size(), 2u * 102);
    for (auto& [key, cells] : quotes)
        for (const char* lang : {"en", "fr", "de"}) EXPECT_FALSE(cells.at(lang).empty()) << key << " " << lang;
    for (int id = 0; id < 3; ++id) {
        auto rows = HomeQuotes::Rows(id);
        ASSERT_EQ(rows.size(), 102u);
        std::set<std::string> unique;
        for (auto& [q, by] : rows) {
            EXPECT_FALSE(by.empty()) << q;
            unique.insert(q);
        }
        EXPECT_EQ(unique.size(), rows.size()) << "language " << id;  // quotations are the keys of the home's table
    }

    const auto names = Rows("chapter_titles.tsv");
    const std::string titles = Read(fs::path(WV_SOURCE_DIR) / "assets/backgrounds/chapter_titles.txt");
    DataMiniGame parsed;
    parsed.Parse(titles);
    ASSERT_EQ(parsed.lstTextChapter.size(), 704u);
    for (auto& info : parsed.lstTextChapter)
        for (int id = 1; id < 3; ++id) {
            std::string shown = DataMiniGame::TitleIn(info.title, id);
            EXPECT_NE(shown, info.title) << info.title << " has no name in language " << id;
        }
    for (auto& [key, cells] : names)
        for (const char* lang : {"fr", "de"}) EXPECT_FALSE(cells.at(lang).empty()) << key << " " << lang;
    EXPECT_EQ(DataMiniGame::TitleIn("Green Meadow II", 1), "Prairie verte II");
    EXPECT_EQ(DataMiniGame::TitleIn("Snowy Cabin VI", 2), "Verschneite Hütte VI");
    EXPECT_EQ(DataMiniGame::TitleIn("Green Meadow", 0), "Green Meadow");
    EXPECT_EQ(DataMiniGame::TitleIn("Somewhere Else II", 1), "Somewhere Else II");  // not ours: as it stands

    // Every star pattern of the VIP track has a name of its own in each language.
    const auto stars = Rows("constellations.tsv");
    const auto& pictures = VipPuzzleController::BuiltInStars();
    ASSERT_EQ(pictures.size(), 93u);
    std::map<std::string, std::set<std::string>> named;
    for (auto& p : pictures) {
        std::string name = p.substr(p.find('.') + 1);
        auto it = stars.find(name);
        ASSERT_NE(it, stars.end()) << name;
        for (const char* lang : {"fr", "de"}) {
            EXPECT_FALSE(it->second.at(lang).empty()) << name << " " << lang;
            EXPECT_TRUE(named[lang].insert(it->second.at(lang)).second) << it->second.at(lang) << " twice in " << lang;
        }
    }
}

/*
 * Runs the wv-dictbuild tool on small hand-made word lists and then inspects the database that the
 * build installs for the game. The tool is started as a separate process through RunTool, and its
 * results are read back through a read-only SQLite connection in Db. The first two tests work
 * under temp paths that carry the process id, while the last one reads the files under
 * WV_ASSETS_GEN, which must already have been built.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "ToolRun.h"
#include "engine/Files.h"

namespace {

namespace fs = std::filesystem;

// Owns one read-only connection for its lifetime. The result of the open call is not checked here,
// so a failed open shows up in the first query.
struct Db {
    sqlite3* db = nullptr;
    explicit Db(const fs::path& p) { sqlite3_open_v2(p.c_str(), &db, SQLITE_OPEN_READONLY, nullptr); }
    ~Db() { sqlite3_close(db); }
    std::vector<std::string> Column(const std::string& sql, int column = 0) {
        std::vector<std::string> out;
        sqlite3_stmt* st = nullptr;
        // An SQL error comes back as a single row of the form <message>, so a comparison with the
        // expected rows fails and prints the cause.
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return {"<" + std::string(sqlite3_errmsg(db)) + ">"};
        while (sqlite3_step(st) == SQLITE_ROW) {
            auto t = sqlite3_column_text(st, column);
            out.push_back(t ? reinterpret_cast<const char*>(t) : "");
        }
        // The statement must be finalized before the Db goes away, because sqlite3_close refuses
        // to close a connection that still has one open.
        sqlite3_finalize(st);
        return out;
    }
    // Throws if the query gives no row, or if the row is the <message> of an SQL error, since
    // stoll finds no digits at its start.
    long long Int(const std::string& sql) { return std::stoll(Column(sql).at(0)); }
};

TEST(DictionaryBuild, NormalisesTheWordLists) {
    fs::path dir = fs::temp_directory_path() / ("wv_dictbuild_" + std::to_string(getpid()));
    fs::create_directories(dir);
    auto write = [&](const char* name, const char* text) { std::ofstream(dir / name, std::ios::binary) << text; };
    // Four words survive: the capitalised ones, the single letters, those with an apostrophe,
    // hyphen or digit, and the second dog are all dropped.
    write("en", "AIDS\nAfrican\nI\na\ncat\ncat's\nCat's\ncafé\nco-op\nmp3\ndog\ndog\nx\nwon't\nnaïve\n");
    write("fr", "abaissé\naujourd'hui\nporte-clé\nœuvre\nÉté\nSt.\n");
    // German nouns are lowercased rather than dropped, so Haus and haus fall together into one
    // row.
    write("de", "Straße\nÄpfel\nHaus\nhaus\nHaus's\n");
    // The test creates dir but neither out nor out/Dictionary, so the tool has to make the parent
    // directories of both outputs.
    std::string cmd = std::string(WV_BINARY_DIR "/tools/dictbuild/wv-dictbuild") + " --en " + Quote((dir / "en").string()) +
                      " --fr " + Quote((dir / "fr").string()) + " --de " + Quote((dir / "de").string()) + " --db " +
                      Quote((dir / "out/dictionary.db").string()) + " --list " + Quote((dir / "out/Dictionary/Dictionary_EN.txt").string());
    auto r = RunTool(cmd);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("EN=4 FR=3 DE=3"), std::string::npos) << r.output;

    Db db(dir / "out/dictionary.db");
    EXPECT_EQ(db.Column("SELECT Word FROM WordEN ORDER BY Id"), (std::vector<std::string>{"cat", "café", "dog", "naïve"}));
    EXPECT_EQ(db.Column("SELECT Word FROM WordFR ORDER BY Id"), (std::vector<std::string>{"abaissé", "œuvre", "été"}));
    EXPECT_EQ(db.Column("SELECT Word FROM WordDE ORDER BY Id"), (std::vector<std::string>{"straße", "äpfel", "haus"}));
    EXPECT_EQ(db.Column("SELECT Id FROM WordDE ORDER BY Id"), (std::vector<std::string>{"1", "2", "3"}));
    auto list = eng::Files::ReadFile(dir / "out/Dictionary/Dictionary_EN.txt");
    EXPECT_EQ(list, "cat|café|dog|naïve");
    fs::remove_all(dir);
}

TEST(DictionaryBuild, MissingWordListFailsAndKeepsNoOutput) {
    fs::path dir = fs::temp_directory_path() / ("wv_dictbuild_missing_" + std::to_string(getpid()));
    auto r = RunTool(std::string(WV_BINARY_DIR "/tools/dictbuild/wv-dictbuild") + " --en /nonexistent/en --fr /nonexistent/fr --de /nonexistent/de --db " +
                     Quote((dir / "d.db").string()) + " --list " + Quote((dir / "d.txt").string()));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("cannot read word list /nonexistent/en"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(dir / "d.db"));
}

// The database the build installs for the game.
TEST(DictionaryBuild, InstalledDatabaseHasTheGameSchemaAndAllThreeLanguages) {
    Db db(fs::path(WV_ASSETS_GEN) / "dictionary.db");
    for (const char* table : {"WordEN", "WordFR", "WordDE"}) {
        std::string t = table;
        EXPECT_EQ(db.Column("SELECT name FROM pragma_table_info('" + t + "') ORDER BY cid"),
                  (std::vector<std::string>{"Id", "Word", "IdWorld", "IdSubWorld", "IdLevel", "State"}))
            << t;
        EXPECT_GT(db.Int("SELECT count(*) FROM " + t), 50000) << t;
        EXPECT_EQ(db.Int("SELECT count(*) FROM " + t + " WHERE State != 0 OR IdWorld != -1 OR IdSubWorld != -1 OR IdLevel != -1"), 0) << t;
        // An accented word such as été matches the first pattern but not the second, so it is
        // allowed. The doubled quote is SQL's escape for one apostrophe.
        EXPECT_EQ(db.Int("SELECT count(*) FROM " + t + " WHERE Word GLOB '*[^a-z]*' AND Word GLOB '*[A-Z'' .-]*'"), 0) << t;
        EXPECT_EQ(db.Int("SELECT count(*) - count(DISTINCT Word) FROM " + t), 0) << t;
    }
    EXPECT_EQ(db.Int("SELECT count(*) FROM WordFR WHERE Word = 'été'"), 1);
    EXPECT_EQ(db.Int("SELECT count(*) FROM WordDE WHERE Word = 'straße'"), 1);
    // The game opens the file read-only and never rebuilds it: the English table is the list.
    auto list = eng::Files::ReadFile(fs::path(WV_ASSETS_GEN) / "Dictionary/Dictionary_EN.txt");
    ASSERT_TRUE(list);
    auto words = db.Column("SELECT Word FROM WordEN ORDER BY Id");
    std::string joined;
    for (auto& w : words) joined += (joined.empty() ? "" : "|") + w;
    // Compared inside EXPECT_TRUE, so a mismatch prints this message instead of two strings of
    // more than 50000 words each.
    EXPECT_TRUE(joined == *list) << "the English table and the word list differ";
    // Its look-ups are served by the shipped (Word, State) indexes, and nothing else is indexed.
    for (auto [table, index] : {std::pair{"WordEN", "idx_word_state_en"}, std::pair{"WordFR", "idx_word_state_fr"},
                                std::pair{"WordDE", "idx_word_state_de"}}) {
        std::string t = table;
        EXPECT_EQ(db.Column("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = '" + t + "'"),
                  (std::vector<std::string>{index}));
        // Column 3 of EXPLAIN QUERY PLAN is the readable detail text. COVERING means that the
        // index alone answers the query, without a visit to the table.
        auto plan = db.Column("EXPLAIN QUERY PLAN SELECT Id, Word, State FROM " + t + " WHERE Word = 'cat'", 3);
        ASSERT_EQ(plan.size(), 1u);
        EXPECT_NE(plan[0].find(std::string("COVERING INDEX ") + index), std::string::npos) << plan[0];
    }
}

}  // namespace

/*
 * Tests the checker for text tables as a library call and as a command-line tool. The shipped
 * tables must pass without an error, while tiny tables of a header and one row, each broken in one
 * way, must fail with a message that names the fault. Options add demands on row count, columns
 * and font. The last test starts the tool from the build folder, so it has to be built first.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/Files.h"
#include "localisation/TextTableCheck.h"

namespace {
std::string Shipped(const char* name) {
    return *eng::Files::ReadFile(std::string(WV_SOURCE_DIR) + "/assets/localisation/" + name);
}
// The order matters too, as it is the column order of the header.
const std::vector<std::string> kSix = {"en", "fr", "de", "es", "pt", "ja"};

// Fixture("Word", "Mot") gives a header line and the line "row, Word, Mot", parted by tabs. The
// texts go in as they are, so "\\n" in a case reaches the checker as the escape a table file
// holds. The key is open because one key follows a rule of its own.
std::string Fixture(const std::string& en, const std::string& fr, const std::string& key = "row") {
    return "key\ten\tfr\n" + key + "\t" + en + "\t" + fr + "\n";
}
}  // namespace

TEST(TextCheck, ShippedTablesPass) {
    l10n::TextCheckOptions table;
    // A lower bound, not an exact number, so rows can be added without touching the test.
    table.minRows = 702;  // the game's rows, then those added for texts it lacked
    table.expectedColumns = kSix;
    auto r = l10n::CheckTextTable(Shipped("ui_text.tsv"), table);
    EXPECT_GE(r.rows, 702);
    // No row may be short of a language: 702 rows make 4212 cells.
    EXPECT_EQ(r.cells, r.rows * 6);
    for (auto& e : r.errors) ADD_FAILURE() << e;

    l10n::TextCheckOptions scene;
    scene.expectedColumns = kSix;
    auto s = l10n::CheckTextTable(Shipped("scene_text.tsv"), scene);
    EXPECT_EQ(s.rows, 28);  // the 41 arrays less the 13 taken from the table
    for (auto& e : s.errors) ADD_FAILURE() << e;

    // The quotations wrap by themselves in French and German; English keeps its line breaks.
    for (const char* file : {"quotes.tsv", "chapter_titles.tsv", "constellations.tsv"}) {
        l10n::TextCheckOptions own;
        own.expectedColumns = {"en", "fr", "de"};
        // Compared as std::string, because comparing the two char pointers would compare
        // addresses.
        own.sameLineBreaks = std::string(file) != "quotes.tsv";
        auto q = l10n::CheckTextTable(Shipped(file), own);
        EXPECT_GT(q.rows, 90) << file;
        for (auto& e : q.errors) ADD_FAILURE() << file << ": " << e;
    }
}

TEST(TextCheck, RejectsBrokenRows) {
    struct Case {
        const char* what;
        std::string content;
        const char* expected;  // part of the one error
    };
    // The English cell is sound except in the last case. The uncovered character is well-formed
    // UTF-8 that the font lacks, while the invalid one ends on a lead byte with nothing after it.
    const Case cases[] = {
        {"missing placeholder", Fixture("Collect {0} stars", "Collectez des étoiles"), "placeholders"},
        {"missing line break", Fixture("Two\\nlines", "Deux lignes"), "line breaks"},
        {"uncovered character", Fixture("Word", "\xE4\xB8\xAD"), "U+4E2D"},
        {"empty cell", Fixture("Word", ""), "empty"},
        {"missing tag", Fixture("<color=red>{0}</color> left", "{0} restant"), "tags"},
        {"unknown tag", Fixture("<color=blue>x</color>", "<color=blue>x</color>"), "unknown tag"},
        {"stray brace", Fixture("Level {0}", "Niveau {0"), "stray"},
        {"invalid UTF-8", Fixture("Word", "Mot\xC3"), "UTF-8"},
        {"control character", Fixture("Word", "Mot\\t"), "control"},
        {"unknown escape", Fixture("Word", "Mot\\x"), "escape"},
        {"exception row with a placeholder in English", Fixture("Complete {0} more", "Encore {0}", "level_unlock_powerup"),
         "number written in"},
    };
    for (auto& c : cases) {
        auto r = l10n::CheckTextTable(c.content, {});
        ASSERT_FALSE(r.ok()) << c.what;
        bool found = false;
        // A match in one of the errors is enough, so a case may raise others besides.
        for (auto& e : r.errors) found = found || e.find(c.expected) != std::string::npos;
        EXPECT_TRUE(found) << c.what << ": " << r.errors[0];
    }
}

// Placeholders are compared as a set, not by position, since word order differs between languages.
// For the one excepted key English has the number written in and the translation holds {0}, the
// mirror of the row rejected above.
TEST(TextCheck, AcceptsReorderedPlaceholdersAndTheNumberException) {
    EXPECT_TRUE(l10n::CheckTextTable(Fixture("{0} of {1}", "{1} sur {0}"), {}).ok());
    EXPECT_TRUE(l10n::CheckTextTable(Fixture("Complete 47 more", "Encore {0}", "level_unlock_powerup"), {}).ok());
    // French typography: non-breaking spaces are drawn by the font.
    EXPECT_TRUE(l10n::CheckTextTable(Fixture("Go!", "Allez\u202f! Prix\u00a0:"), {}).ok());
}

TEST(TextCheck, ChecksRowCountHeaderAndFont) {
    l10n::TextCheckOptions o;
    o.expectedRows = 2;
    o.expectedColumns = kSix;
    auto r = l10n::CheckTextTable(Fixture("a", "b"), o);
    // One row where two are wanted, and two columns where six are: both are reported, so the check
    // does not stop at the first fault.
    EXPECT_EQ(r.errors.size(), 2u);
    // Back to the defaults, so the demands of the step before do not cause the next failure.
    o = {};
    o.minRows = 2;
    EXPECT_FALSE(l10n::CheckTextTable(Fixture("a", "b"), o).ok());
    // The bound is inclusive: one row satisfies a minimum of 1.
    o.minRows = 1;
    EXPECT_TRUE(l10n::CheckTextTable(Fixture("a", "b"), o).ok());
    o = {};
    // A font that can't be read is an error; the character check is not quietly skipped.
    o.fontPath = "/nonexistent/font.ttf";
    EXPECT_FALSE(l10n::CheckTextTable(Fixture("a", "b"), o).ok());
}

TEST(TextCheck, ToolPassesOnShippedTablesAndFailsOnAFixture) {
    std::string tool = std::string(WV_BINARY_DIR) + "/tools/textcheck/wordvesko-textcheck";
    EXPECT_EQ(std::system((tool + " > /dev/null").c_str()), 0);
    // The process id keeps test runs going on at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("textcheck_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto bad = dir / "bad.tsv";
    ASSERT_TRUE(eng::Files::WriteFile(bad, Fixture("Find {0}", "Trouvez")));
    int status = std::system((tool + " " + bad.string() + " > /dev/null").c_str());
    // On POSIX std::system returns a wait status, not the exit code, hence the two macros. The
    // exact code matters: 1 means a table failed, 2 a wrong option, and a shell that can't find
    // the tool gives 127, which must not pass for either.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    status = std::system((tool + " --bogus > /dev/null 2>&1").c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
    std::filesystem::remove_all(dir);
}

// The definitions store builder on a small WordNet in Debian's file layout.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "engine/ScratchDir.h"
#include "ToolRun.h"

namespace {

namespace fs = std::filesystem;

const std::string kTool = WV_BINARY_DIR "/tools/wordnetbuild/wv-wordnetbuild";
// Every WordNet file starts with the licence, in lines indented by two spaces.
const std::string kHeader = "  1 This software and database is being provided to you\n  2 Princeton University\n";

// The store is opened read-only, so asking about a missing one can't create it. An SQL error comes
// back as a row, which makes a failed comparison show the message. Columns are joined with "|".
std::vector<std::string> Rows(const fs::path& db, const std::string& sql) {
    std::vector<std::string> out;
    sqlite3* h = nullptr;
    sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) out.push_back(sqlite3_errmsg(h));
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        std::string row;
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            row += (c ? "|" : "") + std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
        out.push_back(row);
    }
    // The statement must go first: sqlite3_close refuses to close a connection that still has one
    // open. Finalizing a null statement does nothing.
    sqlite3_finalize(st);
    sqlite3_close(h);
    return out;
}

// Every test gets its own folder with a fresh set of input files. The folder is declared before
// the two paths because their initialisers use it, and members are initialised in that order.
struct WordNetBuild : ::testing::Test {
    ScratchDir dir;
    fs::path wn = dir / "wordnet", out = dir / "out/definitions.db";
    // The stream is a temporary, so the file is flushed and closed when the statement ends, before
    // the tool can read it.
    void Write(const std::string& name, const std::string& body) { std::ofstream(wn / name) << kHeader << body; }
    void SetUp() override {
        // This must come before the first Write, as opening a file stream does not create folders.
        fs::create_directories(wn);
        // The eight-digit numbers link an index line to its data line. They are not the real byte
        // positions of those lines, so the tool has to match them by value.
        Write("index.noun", "cat n 1 0 1 0 00000100  \ntrue_cat n 1 0 1 0 00000100  \nleaf n 1 0 1 0 00000200  \n"
                            "run n 1 1 @ 1 0 00000300  \n");
        Write("data.noun",
              "00000100 05 n 02 cat 0 true_cat 0 000 | feline mammal usually having thick soft fur: domestic cats; wildcats  \n"
              "00000200 08 n 01 leaf 0 000 | the main organ of photosynthesis; \"the leaves fell\"; \"a green leaf\"  \n"
              "00000300 04 n 01 run 0 000 | a score in baseball  \n");
        // "mice" is kept even though "mouse" is in no index here. The hyphenated form is left out
        // of the store.
        Write("noun.exc", "leaves leaf\nmice mouse\nhyphen-ated hyphen\n");
        Write("index.verb", "run v 1 0 1 0 00000400  \n");
        Write("data.verb", "00000400 38 v 01 run 0 000 01 + 02 00 | move fast by using one's feet; \"Don't run\"  \n");
        Write("verb.exc", "ran run\n");
        Write("index.adj", "happy a 1 0 1 0 00000500  \n");
        Write("data.adj", "00000500 00 a 01 happy 0 000 | \"a happy smile\"  \n");
        Write("adj.exc", "happier happy\n");
        Write("index.adv", "");
        Write("data.adv", "");
        Write("adv.exc", "");
        // The last number is how often a sense was tagged: 30 for the verb "run" and 2 for the
        // noun. This is what puts the verb first.
        Write("cntlist.rev", "run%2:38:00:: 1 30\nrun%1:04:00:: 1 2\n");
        // Fields are separated by tabs. With the comment line the supplement has four lines, so a
        // line appended later is number 5.
        std::ofstream(dir / "supplement.tsv") << "# ours\ndef\tthe\tarticle\tpoints to something known\n"
                                                 "def\trun\tnoun\ta trip made in a hurry\nform\truns\tnoun\trun\n";
    }
    // The paths are quoted for the shell. Error output is captured together with normal output, so
    // a test can look for either in one string.
    ToolResult Run() {
        return RunTool(kTool + " --wordnet " + Quote(wn.string()) + " --supplement " + Quote((dir / "supplement.tsv").string()) +
                       " --out " + Quote(out.string()));
    }
};

}  // namespace

TEST_F(WordNetBuild, StoresOneWordLemmasWithSensesGlossesAndBaseForms) {
    auto r = Run();
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The words are cat, leaf, run, happy and the. "run" has three senses and the other four one
    // each, which makes 7. Four forms come from the exception files and "runs" from the
    // supplement.
    EXPECT_NE(r.output.find("words=5 senses=7 synsets=7 forms=5"), std::string::npos) << r.output;

    // Senses come back by rank, so comparing the lists also checks their order. The word is pasted
    // into the SQL and must hold no single quote.
    auto senses = [&](const std::string& w) {
        return Rows(out, "SELECT y.partOfSpeech, y.text FROM senses s JOIN synsets y ON y.id = s.synset WHERE s.word = '" +
                             w + "' ORDER BY s.rank");
    };
    // The verb was tagged more often than the noun, so it comes first; the supplement's come last.
    EXPECT_EQ(senses("run"), (std::vector<std::string>{"verb|move fast by using one's feet", "noun|a score in baseball",
                                                        "noun|a trip made in a hurry"}));
    EXPECT_EQ(senses("the"), (std::vector<std::string>{"article|points to something known"}));
    // The data files hold three nouns, one verb and one adjective, hence 5; the supplement's two
    // definitions are counted under their own source.
    EXPECT_EQ(Rows(out, "SELECT source, count(*) FROM synsets GROUP BY source ORDER BY source"),
              (std::vector<std::string>{"wordnet|5", "wordvesko|2"}));
    // A colon is part of the definition; quoted examples are not.
    EXPECT_EQ(senses("cat"), (std::vector<std::string>{"noun|feline mammal usually having thick soft fur: domestic cats; wildcats"}));
    EXPECT_EQ(senses("leaf"), (std::vector<std::string>{"noun|the main organ of photosynthesis"}));
    // Examples lose their quotation marks and are stored in one column, one to a line.
    EXPECT_EQ(Rows(out, "SELECT examples FROM synsets WHERE text LIKE 'the main organ%'"),
              (std::vector<std::string>{"the leaves fell\na green leaf"}));
    // A gloss of examples only keeps them as its text.
    EXPECT_EQ(senses("happy"), (std::vector<std::string>{"adjective|\"a happy smile\""}));
    // "true_cat" shares a synset with "cat", but an underscore joins several words, so it gets no
    // sense of its own.
    EXPECT_TRUE(senses("true_cat").empty());

    EXPECT_EQ(Rows(out, "SELECT form, partOfSpeech, base FROM forms ORDER BY form"),
              (std::vector<std::string>{"happier|adjective|happy", "leaves|noun|leaf", "mice|noun|mouse", "ran|verb|run",
                                        "runs|noun|run"}));
    EXPECT_EQ(Rows(out, "SELECT value FROM info WHERE key = 'attribution.wordnet'"),
              (std::vector<std::string>{"from WordNet 3.0 Copyright 2006 by Princeton University. All rights reserved."}));
}

TEST_F(WordNetBuild, AMissingFileOrABadSupplementLineFailsAndKeepsTheOldStore) {
    // A good run has to come first, so that there is a store for the failing runs to leave alone.
    ASSERT_EQ(Run().exitCode, 0);
    std::ofstream(dir / "supplement.tsv", std::ios::app) << "def\tco-op\tnoun\ta shop its members own\n";
    auto bad = Run();
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.output.find("supplement.tsv:5"), std::string::npos) << bad.output;
    // The bad supplement line is still there, yet the message must name the missing file.
    fs::remove(wn / "data.verb");
    auto r = Run();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("data.verb"), std::string::npos) << r.output;
    // The store from the good run is still there, and no half-written file is left beside it.
    EXPECT_EQ(Rows(out, "SELECT count(*) FROM senses"), (std::vector<std::string>{"7"}));
    EXPECT_FALSE(fs::exists(out.string() + ".tmp"));
}

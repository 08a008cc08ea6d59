/*
 * Checks the literal scanner on short snippets, then turns it on the game's own sources. The first
 * test compares the literals found in each snippet, and one line number, with values written by
 * hand. The second walks the .cpp files of a fixed set of directories and holds each file's number
 * of findings against an allowance read from a text file, which is zero for a file not named
 * there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "LiteralTextScan.h"

namespace {

struct Case {
    const char* what;
    const char* source;
    // Compared as a whole list, so the order of the findings and repeats count too; an empty list
    // means the snippet must give no finding.
    std::vector<std::string> found;
};

const Case kCases[] = {
    {"a label's text", R"(UiKit::Label("Caption", row, "PLAY", 30, {1, 2});)", {"PLAY"}},
    {"a button caption over lines", "UiKit::MakeButton(\"Back\", top,\n  \"Back\", {140, 70}, {0, 0}, c, [h] {\n f(\"x\"); });", {"Back"}},
    {"a dialog shell's title and message", R"(BuildShell(root, *d, size, "DAILY REWARD", "Open a box!");)", {"DAILY REWARD", "Open a box!"}},
    {"a text assigned", R"(t->text = "LEVEL " + std::to_string(n);)", {"LEVEL "}},
    {"a toast", R"(Toast::instance->ShowMessage("Saved", 1.5f);)", {"Saved"}},
    {"a table look-up", R"(UiKit::Label("Title", p, Tr("setting_dialog_title"), 44, {}); t->text = Get("a_b", id);)", {}},
    {"names, numbers and signs", R"(UiKit::MakeButton("Close", p, "", {}, {}, c); t->text = "+5"; Label("N", p, "x2", 1, {});)", {}},
    {"a pattern formatted, not a date format", R"(t->text = l10n::Format("Level {0}", n) + d.Format("dd"); if (t->text == "On") x();)", {"Level {0}"}},
    {"comments", "// UiKit::Label(\"A\", p, \"PLAY\", 1, {});\n/* t->text = \"Back\"; */", {}},
};

TEST(LiteralText, ScannerFindsWhatAPlayerReads) {
    for (const auto& c : kCases) {
        std::vector<std::string> got;
        for (auto& f : literal_scan::Scan(c.source)) got.push_back(f.literal);
        EXPECT_EQ(got, c.found) << c.what;
    }
    auto lines = literal_scan::Scan("int a;\n\nt->text = \"Play\";");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].line, 3);
}

// Every game source file: no literal UI text beyond what the pending list still allows for the
// files whose sweep to table keys is not finished. New code gets no allowance.
TEST(LiteralText, GameCodeShowsTableTextsOnly) {
    namespace fs = std::filesystem;
    const fs::path root = WV_SOURCE_DIR;
    std::map<std::string, int> allowed;
    // If the list can't be opened, the loop ends at once and every file is held to zero.
    std::ifstream pending(root / "tests/localisation/literal_text_pending.txt");
    for (std::string line; std::getline(pending, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        std::string path;
        int n = 0;
        // A line without both a path and a number is passed over; for a path named twice the later
        // number holds.
        if (in >> path >> n) allowed[path] = n;
    }
    // The directory iterator throws on a missing directory, so renaming one of these fails the
    // test until the name is changed here.
    for (const char* dir : {"app", "foundation", "localisation", "puzzle", "level", "shell", "online", "modes", "events", "shop"}) {
        for (auto& e : fs::recursive_directory_iterator(root / dir)) {
            if (e.path().extension() != ".cpp") continue;
            std::ifstream f(e.path());
            std::stringstream text;
            text << f.rdbuf();
            auto found = literal_scan::Scan(text.str());
            // Forward slashes on every platform, so the path matches the way the pending list
            // writes it.
            std::string rel = fs::relative(e.path(), root).generic_string();
            int allow = allowed.count(rel) ? allowed[rel] : 0;
            // Only the number is compared. With 3 allowed and 4 found the file fails, and all 4
            // are listed, since the count can't tell which one is new.
            if (int(found.size()) <= allow) continue;
            std::string list;
            for (auto& x : found) list += "\n  " + rel + ":" + std::to_string(x.line) + ": \"" + x.literal + "\"";
            ADD_FAILURE() << rel << " shows " << found.size() << " literal texts (allowed " << allow
                          << "); take them from assets/localisation/ui_text.tsv (UiKit::Tr(\"key\")):" << list;
        }
    }
}

}  // namespace

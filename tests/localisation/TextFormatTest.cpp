/*
 * Covers the text helpers under the tables: filling placeholders, recolouring highlights, parsing
 * a table and escaping its cells. Broken input is expected to do little harm: a faulty pattern or
 * tag stays visible as it stands, and a faulty table line is reported as an issue while the rest
 * is still read.
 */
#include <gtest/gtest.h>

#include "localisation/TextFormat.h"
#include "localisation/TextTable.h"

using l10n::Format;

// The number in the braces picks the argument, so a translation may reorder or repeat them.
// Doubled braces stand for single ones and shield what is inside: "{{0}} is {0}" with "x" gives
// "{0} is x". Arguments that no placeholder asks for are dropped.
TEST(TextFormat, FillsPlaceholdersByIndexInAnyOrder) {
    struct Case {
        const char* pattern;
        std::vector<std::string> args;
        const char* expected;
    };
    const Case cases[] = {
        {"You have collected {0}/{1} words", {"12", "40"}, "You have collected 12/40 words"},
        {"{1}\nDon't stop\nUse {0} coins", {"50", "Q3"}, "Q3\nDon't stop\nUse 50 coins"},
        {"Complete 47 more levels", {"9"}, "Complete 47 more levels"},  // no placeholder: unchanged
        {"{0}{0}", {"ab"}, "abab"},
        {"{{0}} is {0}", {"x"}, "{0} is x"},
        {"missing {1}", {"only"}, "missing {1}"},  // no argument: left visible, no failure
        {"stray { and } and {x}", {"a"}, "stray { and } and {x}"},
        {"<color=red>{0}</color>", {"5"}, "<color=red>5</color>"},
    };
    for (auto& c : cases) EXPECT_EQ(l10n::FormatText(c.pattern, c.args), c.expected) << c.pattern;
}

TEST(TextFormat, NumbersArePlainDecimal) {
    EXPECT_EQ(Format("{0}/{1}", 12, 40), "12/40");
    EXPECT_EQ(Format("{0} {1}", -3L, 1.5), "-3 1.5");
    EXPECT_EQ(Format("{0}", std::string("mots")), "mots");
}

// Three spellings of yellow become the same deep orange, and only the opening tag changes. A tag
// without its closing bracket is not a match.
TEST(TextFormat, BrightHighlightsTurnDeepForLightPanelsAndOtherTagsStay) {
    struct Case {
        const char* in;
        const char* expected;
    };
    const Case cases[] = {
        {"Earn\n<color=#fffc00>Unlimited Fireflies</color>!", "Earn\n<color=#e8590c>Unlimited Fireflies</color>!"},
        {"<color=yellow>A</color> and <color=#ffff00>B</color>", "<color=#e8590c>A</color> and <color=#e8590c>B</color>"},
        {"Swipe <color=#ff0084>ACT</color>", "Swipe <color=#ff0084>ACT</color>"},
        {"<color=#fffc00", "<color=#fffc00"},  // cut short: left alone
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(l10n::ReadableOnLight(c.in), c.expected) << c.in;
}

TEST(TextTable, ParsesRowsAndReportsBrokenOnes) {
    const char* content =
        "key\ten\tfr\n"
        "a\tLine one\\nLine two\tUn\\nDeux\n"
        "b\tonly one cell\n"        // too few cells: left out
        "a\tagain\tencore\n"        // duplicate: left out
        "c\tback\\\\slash\tbad \\q escape\r\n";
    // Three issues but only two rows lost: the unknown escape in "c" is reported, yet the row
    // stays with its backslash as written. For the repeated key "a" the first row wins.
    std::vector<l10n::TextTableIssue> issues;
    auto t = l10n::ParseTextTable(content, issues);
    ASSERT_EQ(t.keys, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(t.columns, (std::vector<std::string>{"en", "fr"}));
    EXPECT_EQ(t.cells[0][0], "Line one\nLine two");
    EXPECT_EQ(t.cells[1][0], "back\\slash");
    // The line ends in a carriage return and a line feed, and the carriage return must not end up
    // in the last cell.
    EXPECT_EQ(t.cells[1][1], "bad \\q escape");
    // Lines of the file, counted from 1 with the header and the dropped rows included, so "c" is
    // on 5 although it is the second row kept.
    EXPECT_EQ(t.lines, (std::vector<int>{2, 5}));
    ASSERT_EQ(issues.size(), 3u);
    EXPECT_EQ(issues[0].key, "b");
    EXPECT_EQ(issues[1].key, "a");
    EXPECT_EQ(issues[2].key, "c");
}

// The first line must be a header; otherwise nothing is read as data. Empty content counts as the
// same single issue.
TEST(TextTable, RejectsAMissingHeader) {
    std::vector<l10n::TextTableIssue> issues;
    EXPECT_TRUE(l10n::ParseTextTable("loading\tLoading\n", issues).keys.empty());
    EXPECT_EQ(issues.size(), 1u);
    issues.clear();
    EXPECT_TRUE(l10n::ParseTextTable("", issues).keys.empty());
    EXPECT_EQ(issues.size(), 1u);
}

// Tab and line break part cells and rows, so they can't stand in a cell as they are. The backslash
// is in the sample because it must be escaped too, or a backslash followed by an n in a text would
// come back as a line break.
TEST(TextTable, EscapeRoundTrips) {
    std::string text = "a\nb\tc\\d";
    std::string back;
    EXPECT_TRUE(l10n::UnescapeCell(l10n::EscapeCell(text), back));
    EXPECT_EQ(back, text);
}

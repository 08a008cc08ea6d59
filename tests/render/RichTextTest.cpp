// Rich-text markup: known tags style the text, anything else stays literal.
#include <gtest/gtest.h>

#include "engine/text/RichText.h"

using namespace eng;

namespace {

const Color kRed = Color::FromRGBA8(255, 0, 0);
const Color kGreen = Color::FromRGBA8(0, 255, 0);

// The defaults describe untagged text: no colour, size 0 and not bold. A test row names just what
// its tags should change, and -1 marks the span as text, not a sprite.
TextSpan T(std::string text, std::optional<Color> color = std::nullopt, float size = 0, bool bold = false) {
    return TextSpan{std::move(text), color, size, bold, -1};
}
// Everything but the index keeps its default, so a parser that left text or a colour on a sprite
// span would fail the comparison.
TextSpan Icon(int index) {
    TextSpan s;
    s.spriteIndex = index;
    return s;
}

struct Case {
    const char* name;
    const char* input;
    std::vector<TextSpan> expected;
};

}  // namespace

TEST(RichText, ParsesTagsAndKeepsEverythingElseLiteral) {
    // Whole span lists are compared, so where the text is split counts as much as its content. In
    // "nested colors", c must be red again after the inner tag closes, while rejected tags join
    // the literal text around them in a single span.
    const std::vector<Case> cases = {
        {"plain", "Très bien !", {T("Très bien !")}},
        {"empty", "", {}},
        {"color name", "a<color=red>b</color>c", {T("a"), T("b", kRed), T("c")}},
        {"case and quotes", "<COLOR=\"Red\">b</color>", {T("b", kRed)}},
        {"nested colors", "<color=red>a<color=#00ff00>b</color>c</color>d", {T("a", kRed), T("b", kGreen), T("c", kRed), T("d")}},
        {"hex with alpha", "<color=#ff000080>x</color>", {T("x", Color::FromRGBA8(255, 0, 0, 128))}},
        {"size and bold nest", "<size=20>a<b>b</b></size>c", {T("a", {}, 20), T("b", {}, 20, true), T("c")}},
        {"unclosed tag runs to the end", "<b>Übung", {T("Übung", {}, 0, true)}},
        {"sprite", "x<sprite index=3>y", {T("x"), Icon(3), T("y")}},
        {"sprite quoted, self-closed", "<sprite index=\"0\"/>", {Icon(0)}},
        {"unknown tag", "<i>x</i>", {T("<i>x</i>")}},
        {"unknown colour", "<color=nocolor>x</color>", {T("<color=nocolor>x</color>")}},
        {"broken hex", "<color=#12345>x", {T("<color=#12345>x")}},
        {"tag never closed", "a <color=red b", {T("a <color=red b")}},
        {"closing with nothing open", "</color>a</b>", {T("</color>a</b>")}},
        {"bad size", "<size=-3>a<size=abc>b", {T("<size=-3>a<size=abc>b")}},
        {"bad sprite", "<sprite index=x><sprite>", {T("<sprite index=x><sprite>")}},
        {"comparison prose", "1 < 2 > 0 and <>", {T("1 < 2 > 0 and <>")}},
        {"literal before a good tag", "<<b>x</b>", {T("<"), T("x", {}, 0, true)}},
        {"same style merges", "a<b></b>b", {T("ab")}},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseRichText(c.input), c.expected) << c.name;
}

TEST(RichText, ColorNamesAndHexForms) {
    for (const char* name : {"red", "green", "blue", "white", "black", "yellow", "orange", "purple", "grey", "gray",
                             "cyan", "magenta"})
        EXPECT_TRUE(ParseColor(name).has_value()) << name;
    EXPECT_EQ(ParseColor("#336699"), Color::FromRGBA8(0x33, 0x66, 0x99));
    // Zero alpha is still a parsed colour, distinct from the empty result of a bad string.
    EXPECT_EQ(ParseColor("#33669900"), Color::FromRGBA8(0x33, 0x66, 0x99, 0));
    // In the short form each digit is doubled, so f becomes ff, or 255.
    EXPECT_EQ(ParseColor("#fff"), Color::FromRGBA8(255, 255, 255));
    EXPECT_EQ(ParseColor("grey"), ParseColor("gray"));
    // Wrong digit counts, non-hex digits and a name with an extra letter all give no value.
    for (const char* bad : {"", "#", "#ggg", "#1234567", "redd", "rgb(1,2,3)"}) EXPECT_FALSE(ParseColor(bad)) << bad;
}

TEST(RichText, Utf8LengthSurvivesBrokenBytes) {
    // The second argument is a byte offset: the characters take 1, 2, 3 and 4 bytes, so they start
    // at 0, 1, 3 and 6.
    std::string s = "aé€😀";
    EXPECT_EQ(Utf8Length(s, 0), 1u);
    EXPECT_EQ(Utf8Length(s, 1), 2u);
    EXPECT_EQ(Utf8Length(s, 3), 3u);
    EXPECT_EQ(Utf8Length(s, 6), 4u);
    std::string broken = "\xC3";  // lead byte, no continuation
    EXPECT_EQ(Utf8Length(broken, 0), 1u);
    // E2 announces three bytes, but 0x28 is no continuation byte. A length of 1 lets a reader step
    // on without swallowing it.
    std::string bad = "\xE2\x28\xA1";
    EXPECT_EQ(Utf8Length(bad, 0), 1u);
}

// Text layout with fixed-advance metrics (a code point is half the font size wide, lines are
// 1.2 x size apart), so positions are exact; and the TTF metrics, which need no window.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/text/Capitals.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/TextLayout.h"

using namespace eng;

namespace {

ApproxFontMetrics metrics(.5f);  // size 10: 5 px a code point, 12 px a line, ascent 9

TextStyle Style(float size = 10) {
    TextStyle s;
    s.fontSize = size;
    return s;
}

std::vector<std::string> Lines(const TextLayoutResult& r) {
    std::vector<std::string> out;
    float lastY = -1;
    for (auto& run : r.runs) {
        if (out.empty() || run.y != lastY) out.emplace_back();
        out.back() += run.text;
        lastY = run.y;
    }
    return out;
}

}  // namespace

TEST(TextLayout, WrapsWordsBreaksLinesAndCutsOverlongWords) {
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
        int lineCount;
    };
    const std::vector<Case> cases = {
        {"aaa bbb ccc", 40, {"aaa bbb", "ccc"}, 2},
        {"aaa bbb ccc", 0, {"aaa bbb ccc"}, 1},           // no width: no wrapping
        {"ab\ncd", 100, {"ab", "cd"}, 2},
        {"a\n\nb", 100, {"a", "b"}, 3},                    // the empty line still counts
        {"abcdefghij", 20, {"abcd", "efgh", "ij"}, 3},
        {"ab abcdefghij", 20, {"ab", "abcd", "efgh", "ij"}, 4},
        {"  lead", 100, {"  lead"}, 1},                     // leading spaces of a paragraph stay
        {"aaaa    bbbb", 20, {"aaaa", "bbbb"}, 2},          // spaces at a wrap vanish
        {"éèêàçôû äöüß", 35, {"éèêàçôû", "äöüß"}, 2},       // widths count code points, not bytes
    };
    for (const auto& c : cases) {
        auto r = TextLayout::Layout(c.text, Style(), {c.width, 0}, metrics);
        EXPECT_EQ(Lines(r), c.lines) << c.text;
        EXPECT_EQ(r.lineCount, c.lineCount) << c.text;
        EXPECT_FLOAT_EQ(r.contentSize.y, 12.f * c.lineCount) << c.text;
    }
    TextStyle noWrap = Style();
    noWrap.wrap = false;
    auto r = TextLayout::Layout("aaa bbb ccc", noWrap, {40, 100}, metrics);
    EXPECT_EQ(r.lineCount, 1);
    EXPECT_FALSE(r.fits);
}

TEST(TextLayout, AlignmentOffsetsInTheBox) {
    struct Case {
        HAlign h;
        VAlign v;
        float x, y;
    };
    const std::vector<Case> cases = {
        {HAlign::Left, VAlign::Top, 0, 0},
        {HAlign::Center, VAlign::Middle, 45, 19},
        {HAlign::Right, VAlign::Bottom, 90, 38},
    };
    for (const auto& c : cases) {
        TextStyle st = Style();
        st.hAlign = c.h;
        st.vAlign = c.v;
        auto r = TextLayout::Layout("ab  ", st, {100, 50}, metrics);  // trailing spaces do not shift alignment
        ASSERT_EQ(r.runs.size(), 1u);
        EXPECT_FLOAT_EQ(r.runs[0].x, c.x);
        EXPECT_FLOAT_EQ(r.runs[0].y, c.y);
        EXPECT_EQ(r.bounds, (Rect{c.x, c.y, 10, 12}));
    }
    // Each line is aligned on its own.
    TextStyle st = Style();
    st.hAlign = HAlign::Center;
    auto r = TextLayout::Layout("abcd\nab", st, {100, 0}, metrics);
    ASSERT_EQ(r.runs.size(), 2u);
    EXPECT_FLOAT_EQ(r.runs[0].x, 40);
    EXPECT_FLOAT_EQ(r.runs[1].x, 45);
}

TEST(TextLayout, MixedSizesShareABaselineAndSpritesAreALineWide) {
    auto r = TextLayout::Layout("<size=20>A</size>b<sprite index=2>c", Style(), {0, 0}, metrics);
    ASSERT_EQ(r.runs.size(), 3u);
    EXPECT_FLOAT_EQ(r.runs[0].size, 20);
    EXPECT_FLOAT_EQ(r.runs[0].y, 0);
    EXPECT_FLOAT_EQ(r.runs[1].y, 18 - 9);  // baseline at the tall run's ascent
    ASSERT_EQ(r.sprites.size(), 1u);
    EXPECT_EQ(r.sprites[0].index, 2);
    EXPECT_EQ(r.sprites[0].box, (Rect{15, 9, 12, 12}));
    EXPECT_FLOAT_EQ(r.runs[2].x, 27);
    EXPECT_FLOAT_EQ(r.contentSize.y, 24);
    // Colours: tagged runs keep theirs, the rest take the style colour at full alpha.
    TextStyle st = Style();
    st.color = Color(0, 0, 1, .5f);
    auto c = TextLayout::Layout("a<color=red>b</color>", st, {0, 0}, metrics);
    ASSERT_EQ(c.runs.size(), 2u);
    EXPECT_EQ(c.runs[0].color, Color(0, 0, 1, 1));
    EXPECT_EQ(c.runs[1].color, Color::FromRGBA8(255, 0, 0));
    // Rich text off: tags are text.
    st.richText = false;
    EXPECT_EQ(TextLayout::Layout("<b>x</b>", st, {0, 0}, metrics).runs[0].text, "<b>x</b>");
}

TEST(TextLayout, BestFitPicksTheLargestSizeThatFits) {
    TextStyle st = Style(30);
    st.bestFit = true;
    st.bestFitMin = 5;
    st.bestFitMax = 40;
    const char* text = "aaaa aaaa aaaa";
    auto r = TextLayout::Layout(text, st, {100, 24}, metrics);
    EXPECT_TRUE(r.fits);
    EXPECT_LE(r.contentSize.x, 100);
    EXPECT_LE(r.contentSize.y, 24);
    TextStyle bigger = Style(r.fontSize + 1);
    EXPECT_FALSE(TextLayout::Layout(text, bigger, {100, 24}, metrics).fits);
    // Size tags scale with the fitted size.
    auto tagged = TextLayout::Layout("<size=60>a</size>", st, {1000, 1000}, metrics);
    EXPECT_FLOAT_EQ(tagged.fontSize, 40);
    EXPECT_FLOAT_EQ(tagged.runs[0].size, 80);
    // Nothing fits: the minimum size, reported as not fitting.
    auto tiny = TextLayout::Layout("aaaaaaaaaaaaaaaaaaaa", st, {10, 2}, metrics);
    EXPECT_FLOAT_EQ(tiny.fontSize, 5);
    EXPECT_FALSE(tiny.fits);
}

// A word is never cut while some allowed size keeps it whole: best fit and the shrink both go
// down to a size where it fits; only when none does is it cut, and the result says so.
TEST(TextLayout, ShrinksRatherThanCutAWord) {
    struct Case {
        const char* what;
        bool bestFit;
        float min;
        float size;
        std::vector<std::string> lines;
        bool broke;
    };
    const std::vector<Case> cases = {
        {"shrinks to fit the word", false, 5, 6, {"ab", "abcdefghij"}, false},
        {"best fit keeps the word whole", true, 5, 6, {"ab", "abcdefghij"}, false},
        {"no size fits: cut at the smallest", false, 8, 8, {"ab", "abcdefg", "hij"}, true},
        {"best fit, no size fits", true, 8, 8, {"ab", "abcdefg", "hij"}, true},
    };
    for (const auto& c : cases) {
        TextStyle st = Style(10);
        st.bestFit = c.bestFit;
        st.bestFitMin = c.min;
        st.bestFitMax = 10;
        if (!c.bestFit) st.shrinkMin = c.min;
        auto r = TextLayout::Layout("ab abcdefghij", st, {30, 100}, metrics);
        EXPECT_FLOAT_EQ(r.fontSize, c.size) << c.what;
        EXPECT_EQ(Lines(r), c.lines) << c.what;
        EXPECT_EQ(r.brokeWord, c.broke) << c.what;
    }
    // A text that fits keeps its size; without a smallest size nothing shrinks.
    TextStyle st = Style(10);
    st.shrinkMin = 5;
    EXPECT_FLOAT_EQ(TextLayout::Layout("ab cd", st, {30, 100}, metrics).fontSize, 10);
    EXPECT_FLOAT_EQ(TextLayout::Layout("abcdefghij", Style(10), {30, 100}, metrics).fontSize, 10);
}

TEST(TextLayout, TruncateDropsTheLinesBelowTheBox) {
    TextStyle st = Style();
    st.truncate = true;
    st.vAlign = VAlign::Bottom;
    auto r = TextLayout::Layout("a\nbb\nccc", st, {100, 30}, metrics);  // room for two lines of 12
    EXPECT_EQ(Lines(r), (std::vector<std::string>{"a", "bb"}));
    EXPECT_FALSE(r.fits);
    EXPECT_FLOAT_EQ(r.runs[0].y, 6);  // the kept lines are what gets aligned
    EXPECT_FLOAT_EQ(r.contentSize.x, 10);
    EXPECT_TRUE(TextLayout::Layout("a\nbb\nccc", st, {100, 8}, metrics).runs.empty());
    st.truncate = false;
    EXPECT_EQ(TextLayout::Layout("a\nbb\nccc", st, {100, 30}, metrics).lineCount, 3);
}

TEST(TextLayout, PreferredSizeAndEmptyText) {
    EXPECT_EQ(TextLayout::PreferredSize("ab cd\nefg", Style(), 0, metrics), (Vec2{25, 24}));
    EXPECT_EQ(TextLayout::PreferredSize("ab cd\nefg", Style(), 15, metrics), (Vec2{25, 36}));
    auto empty = TextLayout::Layout("", Style(), {100, 100}, metrics);
    EXPECT_EQ(empty.lineCount, 0);
    EXPECT_TRUE(empty.runs.empty());
    EXPECT_EQ(TextLayout::PreferredSize("", Style(), 0, metrics), (Vec2{0, 0}));
}

TEST(Capitals, EveryLetterOfOurLanguagesTakesItsCapital) {
    const std::pair<const char*, const char*> cases[] = {
        {"Chapters", "CHAPTERS"},
        {"Défi du jour à l'écran", "DÉFI DU JOUR À L'ÉCRAN"},
        {"œuvre, çà, île, où, ÿ", "ŒUVRE, ÇÀ, ÎLE, OÙ, Ÿ"},
        {"Rechtschreibung: grüße, Straße", "RECHTSCHREIBUNG: GRÜSSE, STRASSE"},  // ß is SS in capitals
        {"łódź ı ž ő", "ŁÓDŹ I Ž Ő"},
        {"ελλάς, дом", "ΕΛΛΆΣ, ДОМ"},
        {"x10 12:05 ÷ µ €", "X10 12:05 ÷ µ €"},  // no capital: kept
        {"ÉTÉ", "ÉTÉ"},
        {"a\xFF" "b\xC3", "A\xFF" "B\xC3"},  // broken bytes stay as they are
    };
    for (auto& [in, out] : cases) EXPECT_EQ(Utf8Upper(in), out) << in;
}

TEST(TextLayout, CapitalsAreDrawnAndMeasuredButTheMarkupStays) {
    TextStyle st = Style();
    st.capitals = true;
    auto r = TextLayout::Layout("<color=#ffff00>3</color> more <b>straße</b>", st, {1000, 100}, metrics);
    ASSERT_EQ(r.runs.size(), 3u);
    EXPECT_EQ(r.runs[0].text, "3");
    EXPECT_FLOAT_EQ(r.runs[0].color.b, 0);  // the colour tag still works
    EXPECT_EQ(r.runs[1].text, " MORE ");
    EXPECT_EQ(r.runs[2].text, "STRASSE");
    EXPECT_TRUE(r.runs[2].bold);
    // Measured as drawn: "STRASSE" is a letter longer than "straße".
    EXPECT_FLOAT_EQ(TextLayout::PreferredSize("straße", st, 0, metrics).x, 35);
    st.capitals = false;
    EXPECT_FLOAT_EQ(TextLayout::PreferredSize("straße", st, 0, metrics).x, 30);
}

TEST(FontLibrary, MeasuresWithTheTtfFontAndNoWindow) {
    FontLibrary fonts;
    ASSERT_TRUE(fonts.Available());
    EXPECT_GT(fonts.Width("WWW", 24, false), fonts.Width("iii", 24, false));
    EXPECT_GT(fonts.Width("Größe", 24, true), fonts.Width("Größe", 24, false));
    EXPECT_GT(fonts.Width("Größe", 48, false), 1.8f * fonts.Width("Größe", 24, false));
    EXPECT_GT(fonts.LineHeight(24, false), 24);
    TextStyle st;
    st.fontSize = 24;
    auto r = TextLayout::Layout("C’est l’été… « oui » – für dich", st, {200, 0}, fonts);
    EXPECT_GE(r.lineCount, 2);
    EXPECT_LE(r.contentSize.x, 200);
}

TEST(FontLibrary, MissingFontFileLogsOnceAndFallsBack) {
    LogCapture log;
    FontSettings missing;
    missing.regularPath = "/no/such/font.ttf";
    missing.boldPath = "/no/such/bold.ttf";
    FontLibrary fonts(missing);
    EXPECT_FALSE(fonts.Available());
    EXPECT_GT(fonts.Width("abc", 20, false), 0);
    EXPECT_GT(fonts.Width("abc", 20, true), 0);
    TextStyle st;
    EXPECT_EQ(TextLayout::Layout("abc def", st, {0, 0}, fonts).lineCount, 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

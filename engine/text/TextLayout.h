// Lays out (rich) text in a box: wrapping, explicit line breaks, alignment, best fit and the
// preferred size. Needs only font metrics, so it runs in headless tests without a window.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/text/RichText.h"

namespace eng {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// The face a text is set in: body text in the plain face; titles, tiles and wheel letters in
// the rounded display face.
enum class FontFamily : uint8_t { Body, Display };

struct TextStyle {
    float fontSize = 32;          // pixels
    Color color = Color::White();
    bool bold = false;
    bool italic = false;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wrap = true;             // wrap words to the box width
    bool truncate = false;        // drop the lines that do not fit the box height
    bool richText = true;
    bool bestFit = false;         // shrink from bestFitMax down to bestFitMin until the text fits
    float bestFitMin = 10;
    float bestFitMax = 40;
    // Without best fit: a text that does not fit at fontSize takes the largest whole size down to
    // this one that does (0: it never shrinks).
    float shrinkMin = 0;
    float lineSpacing = 1;
    FontFamily family = FontFamily::Body;
    bool capitals = false;        // drawn in capitals (Utf8Upper), markup kept as it is

    bool operator==(const TextStyle&) const = default;
};

// What layout needs to know about the font; FontLibrary answers with TTF metrics.
class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    virtual float Width(std::string_view utf8, float px, bool bold, FontFamily family = FontFamily::Body) = 0;
    virtual float LineHeight(float px, bool bold, FontFamily family = FontFamily::Body) = 0;  // baseline to baseline
    virtual float Ascent(float px, bool bold, FontFamily family = FontFamily::Body) = 0;
};

// One piece of text with one style, placed in box coordinates (top-left of its line box).
struct LaidRun {
    std::string text;
    float x = 0, y = 0, width = 0, height = 0;
    float size = 0;
    bool bold = false;
    bool italic = false;
    FontFamily family = FontFamily::Body;
    Color color;  // the span's colour, or the style colour at full alpha (the style alpha is applied on draw)
};

struct LaidSprite {
    int index = 0;
    Rect box;
    Color color = Color::White();
};

struct TextLayoutResult {
    std::vector<LaidRun> runs;
    std::vector<LaidSprite> sprites;
    float fontSize = 0;   // the size used (differs from the style's with best fit)
    Vec2 contentSize;     // widest line x total height
    Rect bounds;          // content rect in box coordinates, after alignment
    int lineCount = 0;    // lines laid out (after truncation)
    bool fits = true;     // content inside the box (before truncation)
    // A word wider than the box even at the smallest size was cut between letters; words are
    // otherwise only ever wrapped whole.
    bool brokeWord = false;
};

namespace TextLayout {

// Box of size `box` with its top-left at (0,0). A box width <= 0 means "no width limit".
// Lines wrap between words; a text that does not fit shrinks (best fit, or down to shrinkMin);
// only a word that fits at no allowed size is cut, as a last resort (`brokeWord`).
TextLayoutResult Layout(std::string_view text, const TextStyle& style, Vec2 box, FontMetrics& metrics);

// Size the text wants: the widest line unwrapped, and the height when wrapped at `wrapWidth`
// (<= 0: no wrapping). Best fit is ignored: preferred size is at the style's font size.
Vec2 PreferredSize(std::string_view text, const TextStyle& style, float wrapWidth, FontMetrics& metrics);

}  // namespace TextLayout

// Fixed-advance metrics (each code point is `advance` x size wide): deterministic tests and a
// fallback when no font file can be opened.
class ApproxFontMetrics : public FontMetrics {
public:
    explicit ApproxFontMetrics(float advance = .55f) : advance_(advance) {}
    float Width(std::string_view utf8, float px, bool bold, FontFamily family = FontFamily::Body) override;
    float LineHeight(float px, bool, FontFamily = FontFamily::Body) override { return px * 1.2f; }
    float Ascent(float px, bool, FontFamily = FontFamily::Body) override { return px * .9f; }

private:
    float advance_;
};

}  // namespace eng

// The game's fonts through SDL_ttf: opened once per pixel size and face, shared by layout
// (metrics) and the renderer (glyphs). Needs no window: TTF works without video. Main thread
// only, like the rest of the UI.
#pragma once
#include <map>
#include <unordered_map>
#include <string>
#include <utility>

#include "engine/text/TextLayout.h"

typedef struct _TTF_Font TTF_Font;

namespace eng {

// One rounded family for the whole game (Debian's fonts-quicksand), in its weights: Medium for
// running text, Bold for bold. It has no italic: an empty italic path slants the upright face.
inline constexpr const char* GAME_FONT_REGULAR = "/usr/share/fonts/truetype/quicksand/Quicksand-Medium.ttf";
inline constexpr const char* GAME_FONT_BOLD = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";

struct FontSettings {
    std::string regularPath = GAME_FONT_REGULAR;
    std::string boldPath = GAME_FONT_BOLD;
    std::string italicPath;
    std::string boldItalicPath;
    // Titles, tiles and wheel letters: the same family, drawn heavier when large and bold
    // (TextCache); missing: the body face stands in.
    std::string displayPath = GAME_FONT_REGULAR;
    std::string displayBoldPath = GAME_FONT_BOLD;
};

// Spaces the family has no glyph for become ones it has, in place: French puts a narrow
// no-break space before "!" and "?" (U+202F -> U+00A0; thin and hair spaces -> a space).
// Whether anything changed.
bool UseDrawableSpaces(std::string& utf8);

class FontLibrary : public FontMetrics {
public:
    explicit FontLibrary(FontSettings settings = {});
    ~FontLibrary() override;
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Closes every open font and uses these files from now on.
    void SetSettings(FontSettings settings);
    const FontSettings& Settings() const { return settings_; }

    // The font at a whole pixel size (clamped to 1..512); nullptr when no file could be opened
    // (logged once), in which case metrics fall back to an estimate and nothing is drawn.
    // A missing bold or italic file falls back to the regular one with a synthetic style.
    TTF_Font* Get(float px, bool bold, bool italic = false, FontFamily family = FontFamily::Body);
    bool Available();

    float Width(std::string_view utf8, float px, bool bold, FontFamily family = FontFamily::Body) override;
    float LineHeight(float px, bool bold, FontFamily family = FontFamily::Body) override;
    float Ascent(float px, bool bold, FontFamily family = FontFamily::Body) override;

    // Shared instance for the app (tests may make their own).
    static FontLibrary& Default();

private:
    void CloseAll();
    FontSettings settings_;
    // by size and face (bit 0 bold, bit 1 italic, bit 2 display)
    std::map<std::pair<int, int>, TTF_Font*> fonts_;
    bool ttfReady_ = false;
    bool warnedRegular_ = false;
    bool warnedFace_[4] = {};
    bool warnedDisplay_ = false;
    ApproxFontMetrics fallback_;
    // Layout measures the same words again and again (preferred sizes every frame).
    std::unordered_map<std::string, float> widths_;
    std::string key_;
};

}  // namespace eng

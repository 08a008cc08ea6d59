/*
 * Opens SDL_ttf fonts on demand and measures text with them. Get keeps one entry per rounded size
 * and face, failed opens included, and the measuring methods go through it, turning to fallback_
 * when it has no font. Widths have their own table, keyed by text and font, which SetSettings must
 * empty together with the fonts because both depend on the paths.
 */
#include "engine/text/FontLibrary.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace eng {
namespace {

// Absolute paths are used as they are; anything else is a resource path ("Fonts/Title.ttf").
std::string Resolve(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::path(path).is_absolute()) return path;
    if (auto f = Resources::FindFile(path)) return f->string();
    return path;
}

}  // namespace

// Works on the raw UTF-8 bytes: these spaces all begin with E2 80, and the third byte tells them
// apart. Each replacement is shorter than the original, so the string shrinks in place and the
// loop reads its size afresh.
bool UseDrawableSpaces(std::string& s) {
    bool changed = false;
    for (size_t i = 0; i + 2 < s.size(); ++i) {
        if (static_cast<unsigned char>(s[i]) != 0xE2 || static_cast<unsigned char>(s[i + 1]) != 0x80) continue;
        unsigned char c = static_cast<unsigned char>(s[i + 2]);
        if (c == 0xAF) {  // narrow no-break space: a no-break space, one byte shorter
            s.replace(i, 3, "\xC2\xA0");
            changed = true;
        } else if (c == 0x89 || c == 0x8A) {  // thin, hair
            s.replace(i, 3, " ");
            changed = true;
        }
    }
    return changed;
}

FontLibrary::FontLibrary(FontSettings settings) : settings_(std::move(settings)) {
    // SDL_ttf may already be running, for instance through another FontLibrary; then it is not
    // started again.
    ttfReady_ = TTF_WasInit() > 0 || TTF_Init() == 0;
    if (!ttfReady_) Log::Error(std::string("[Text] SDL_ttf failed to start: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() { CloseAll(); }

void FontLibrary::CloseAll() {
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    fonts_.clear();
}

// Closes every open font, so a TTF_Font pointer obtained from Get earlier must not be used
// afterwards. The warning flags are reset so that the new paths get their own messages.
void FontLibrary::SetSettings(FontSettings settings) {
    CloseAll();
    widths_.clear();
    settings_ = std::move(settings);
    warnedRegular_ = false;
    warnedDisplay_ = false;
    for (bool& w : warnedFace_) w = false;
}

FontLibrary& FontLibrary::Default() {
    static FontLibrary lib;
    return lib;
}

TTF_Font* FontLibrary::Get(float px, bool bold, bool italic, FontFamily family) {
    if (!ttfReady_) return nullptr;
    // Sizes that round alike share one font: 15.6 and 16.2 both open 16.
    int size = std::clamp(static_cast<int>(std::lround(px)), 1, 512);
    // Two bits: 0 regular, 1 bold, 2 italic, 3 both, which is also the index into `paths` below.
    // The display family adds 4, so its keys never meet those of the body faces.
    int face = (bold ? 1 : 0) | (italic ? 2 : 0);
    if (family == FontFamily::Display) {
        auto key = std::make_pair(size, face | 4);
        if (auto it = fonts_.find(key); it != fonts_.end()) return it->second ? it->second : Get(px, bold, italic);
        const std::string& path = bold ? settings_.displayBoldPath : settings_.displayPath;
        TTF_Font* f = TTF_OpenFont(Resolve(path).c_str(), size);
        if (!f && !warnedDisplay_) {
            Log::Warning("[Text] cannot open the display font " + path + ", using the body font");
            warnedDisplay_ = true;
        }
        if (f && italic) TTF_SetFontStyle(f, TTF_STYLE_ITALIC);
        // A failure is stored as null and not as the body font standing in for it, so CloseAll
        // cannot close one font twice. Later calls find the null and go to the body font without
        // trying the file again.
        fonts_[key] = f;
        return f ? f : Get(px, bold, italic);
    }
    auto key = std::make_pair(size, face);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    const std::string* paths[4] = {&settings_.regularPath, &settings_.boldPath, &settings_.italicPath, &settings_.boldItalicPath};
    TTF_Font* f = paths[face]->empty() ? nullptr : TTF_OpenFont(Resolve(*paths[face]).c_str(), size);
    if (!f && face != 0) {
        // An italic the family lacks slants its upright face (bold for bold); a face whose file
        // will not open is drawn from the regular one.
        if (!paths[face]->empty() && !warnedFace_[face])
            Log::Warning("[Text] cannot open font " + *paths[face] + ", using the regular one with a drawn style");
        warnedFace_[face] = true;
        bool drawnBold = false;
        // Bold italic first tries the bold file, which then needs only the slant. If that does not
        // open, the regular file gets both styles drawn.
        if (italic && bold && !settings_.boldPath.empty()) f = TTF_OpenFont(Resolve(settings_.boldPath).c_str(), size);
        if (!f) {
            f = TTF_OpenFont(Resolve(settings_.regularPath).c_str(), size);
            drawnBold = bold;
        }
        if (f) TTF_SetFontStyle(f, (drawnBold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0));
    }
    if (!f && !warnedRegular_) {
        Log::Error("[Text] cannot open font " + settings_.regularPath + ": " + TTF_GetError());
        warnedRegular_ = true;
    }
    fonts_[key] = f;  // a failure is remembered too, so it is not retried every frame
    return f;
}

bool FontLibrary::Available() { return Get(16, false) != nullptr; }

// Measures the upright face; there is no italic parameter. The key is built in a member string so
// that its memory is reused from call to call.
float FontLibrary::Width(std::string_view utf8, float px, bool bold, FontFamily family) {
    if (utf8.empty()) return 0;
    TTF_Font* f = Get(px, bold, false, family);
    if (!f) return fallback_.Width(utf8, px, bold);
    key_.assign(utf8);
    // The separator keeps the text apart from the size: without it, "1" at size 23 and "12" at
    // size 3 would begin with the same key.
    key_ += '\x1f';
    key_ += std::to_string(std::clamp(static_cast<int>(std::lround(px)), 1, 512));  // the size Get opened
    key_ += bold ? 'b' : 'r';
    key_ += family == FontFamily::Display ? 'd' : '-';
    if (auto it = widths_.find(key_); it != widths_.end()) return it->second;
    int w = 0, h = 0;
    // The copy gives SDL_ttf the terminating zero a string_view may lack, and has its special
    // spaces replaced before measuring. The key keeps the original text.
    std::string drawn(utf8);
    UseDrawableSpaces(drawn);
    if (TTF_SizeUTF8(f, drawn.c_str(), &w, &h) != 0) return fallback_.Width(utf8, px, bold);
    constexpr size_t kMaxWidths = 50000;  // bounded: a long session sees many numbers
    // The whole table is emptied when full, so no order of use has to be tracked; widths are
    // simply measured again.
    if (widths_.size() >= kMaxWidths) widths_.clear();
    widths_.emplace(key_, static_cast<float>(w));
    return static_cast<float>(w);
}

// Uses the line step the font itself recommends, which can differ from the height of its glyphs.
float FontLibrary::LineHeight(float px, bool bold, FontFamily family) {
    TTF_Font* f = Get(px, bold, false, family);
    return f ? static_cast<float>(TTF_FontLineSkip(f)) : fallback_.LineHeight(px, bold);
}

float FontLibrary::Ascent(float px, bool bold, FontFamily family) {
    TTF_Font* f = Get(px, bold, false, family);
    return f ? static_cast<float>(TTF_FontAscent(f)) : fallback_.Ascent(px, bold);
}

}  // namespace eng

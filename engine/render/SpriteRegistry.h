// Sprites by name: the game's vector pictures (SVG files under the "sprites" asset folder,
// named by their path without extension), shapes drawn in code (circle, panel, ring ...), and
// PNG files loaded through SDL2_image. Pixels live here (no SDL renderer needed); each Renderer
// makes its own textures from them. Vector sprites can be drawn again at any pixel size, so a
// picture shown at 48 px is as crisp as at 128 px.
#pragma once
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/render/DrawList.h"

namespace eng {

// 9-slice insets in the sprite's own pixels.
struct SpriteBorder {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool Empty() const { return left <= 0 && top <= 0 && right <= 0 && bottom <= 0; }
};

// Straight (not premultiplied) RGBA, 4 bytes a pixel, rows top to bottom.
struct SpriteImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    bool Valid() const { return width > 0 && height > 0 && rgba.size() == static_cast<size_t>(width) * height * 4; }
};

struct SpriteInfo {
    std::string name;
    SpriteImage image;     // width and height are known before the pixels of a generated sprite
    SpriteBorder border;
    uint32_t version = 0;  // bumps when the sprite is replaced, so renderers refresh textures
    std::function<SpriteImage()> generator;  // pending pixels, made on first Info()
    // Vector sprites: the picture drawn at any pixel size (empty for bitmaps).
    std::function<SpriteImage(int width, int height)> rasterAt;
    uint64_t lastRead = 0;  // when Info() last handed the pixels out (TrimRasters)
};

class SpriteRegistry {
public:
    // Registers the procedural set (see the names in ProceduralSprites.h).
    SpriteRegistry();

    // Adds or replaces a sprite by name.
    SpriteId Add(const std::string& name, SpriteImage image, SpriteBorder border = {});
    // Same, with pixels made by `generate` when first needed; the native size is known at once.
    SpriteId AddGenerated(const std::string& name, int width, int height, std::function<SpriteImage()> generate,
                          SpriteBorder border = {});
    // A vector sprite: `raster` draws it at any size; the native pixels are raster(width, height).
    SpriteId AddVector(const std::string& name, int width, int height,
                       std::function<SpriteImage(int width, int height)> raster, SpriteBorder border = {});
    // An SVG file (absolute, or a resource path such as "sprites/coin.svg") as a vector sprite
    // under `name`. The native size is the file's width and height (or its viewBox); a 9-slice
    // border comes from a data-border="left top right bottom" attribute on the root element.
    // Broken or missing file: a log line and the placeholder.
    SpriteId LoadSvg(const std::string& path, const std::string& name, SpriteBorder border = {});
    // Every .svg below a resource folder, named by its path inside the folder without extension
    // ("sprites/BG/Chapter/BG_0.svg" -> "BG/Chapter/BG_0"). The number registered.
    int LoadSvgFolder(const std::string& folder);

    // kNoSprite when missing, silently (for probing).
    SpriteId Find(const std::string& name) const;
    // Missing: one log line per name, then the neutral placeholder.
    SpriteId Get(const std::string& name);
    // The names Get could not find since the start (or the last ClearMissing): what a player
    // would have seen as the placeholder.
    const std::set<std::string>& Missing() const { return missing_; }
    void ClearMissing() { missing_.clear(); }
    // A PNG by resource path ("Sprites/Logo.png", via Resources::FindFile) or absolute file path,
    // registered under `name` (default: the path). Broken or missing file: a log line and the placeholder.
    SpriteId LoadPng(const std::string& path, const std::string& name = {}, SpriteBorder border = {});

    // The sprite with its pixels (a generated one is drawn now); nullptr for an unknown id.
    const SpriteInfo* Info(SpriteId id) const;
    // The same without drawing pending pixels: name, size, border and version are there, the
    // pixels may not be (a caller that needs them asks Info). nullptr for an unknown id.
    const SpriteInfo* Peek(SpriteId id) const;
    // Draws the pending pixels of these pictures side by side on a few threads (a first frame
    // shows dozens of pictures no one has drawn yet); the same pixels Info() would draw.
    void Prepare(const std::vector<SpriteId>& ids) const;
    // Vector pictures can always be drawn again: their native pixels, least recently read
    // first, are let go until what is kept fits `bytes`. Pointers from Info() may then point at
    // empty pixels, so this runs between frames (the renderer's EndFrame).
    void TrimRasters(size_t bytes);
    // Native pixels of vector pictures held now.
    size_t RasterBytes() const;
    // The sprite's pixels at exactly `width` x `height`: drawn again for a vector sprite,
    // resampled from the native pixels otherwise. Empty for an unknown id or a bad size.
    SpriteImage RasterAt(SpriteId id, int width, int height) const;
    bool IsVector(SpriteId id) const;
    Vec2 NativeSize(SpriteId id) const;
    SpriteId Placeholder() const { return placeholder_; }
    size_t Count() const { return sprites_.size(); }
    // Every registered name, in registration order (contact sheets, checks).
    std::vector<std::string> Names() const;

    static SpriteRegistry& Default();

private:
    mutable std::vector<SpriteInfo> sprites_;  // mutable: generated pixels are filled in on read
    std::unordered_map<std::string, SpriteId> byName_;
    std::set<std::string> warned_;
    std::set<std::string> missing_;
    SpriteId placeholder_ = kNoSprite;
    mutable uint64_t reads_ = 0;
};

}  // namespace eng

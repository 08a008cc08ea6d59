// Sprites by name: procedural ones drawn at start-up (circle, panel, star, coin, icons ...)
// until real art exists, and PNG files loaded through SDL2_image. Pixels live here (no SDL
// renderer needed); each Renderer makes its own textures from them.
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
    // kNoSprite when missing, silently (for probing).
    SpriteId Find(const std::string& name) const;
    // Missing: one log line per name, then the neutral placeholder.
    SpriteId Get(const std::string& name);
    // A PNG by resource path ("Sprites/Logo.png", via Resources::FindFile) or absolute file path,
    // registered under `name` (default: the path). Broken or missing file: a log line and the placeholder.
    SpriteId LoadPng(const std::string& path, const std::string& name = {}, SpriteBorder border = {});

    // The sprite with its pixels (a generated one is drawn now); nullptr for an unknown id.
    const SpriteInfo* Info(SpriteId id) const;
    Vec2 NativeSize(SpriteId id) const;
    SpriteId Placeholder() const { return placeholder_; }
    size_t Count() const { return sprites_.size(); }

    static SpriteRegistry& Default();

private:
    mutable std::vector<SpriteInfo> sprites_;  // mutable: generated pixels are filled in on read
    std::unordered_map<std::string, SpriteId> byName_;
    std::set<std::string> warned_;
    SpriteId placeholder_ = kNoSprite;
};

}  // namespace eng

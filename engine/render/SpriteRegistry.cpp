#include "engine/render/SpriteRegistry.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <filesystem>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/render/ProceduralSprites.h"

namespace eng {

SpriteRegistry::SpriteRegistry() {
    RegisterProceduralSprites(*this);
    placeholder_ = Find(kPlaceholderSprite);
}

SpriteRegistry& SpriteRegistry::Default() {
    static SpriteRegistry reg;
    return reg;
}

SpriteId SpriteRegistry::Add(const std::string& name, SpriteImage image, SpriteBorder border) {
    if (!image.Valid()) {
        Log::Warning("[Sprites] invalid image for sprite " + name);
        return placeholder_ != kNoSprite ? placeholder_ : kNoSprite;
    }
    if (auto it = byName_.find(name); it != byName_.end()) {
        auto& s = sprites_[it->second];
        s.image = std::move(image);
        s.border = border;
        s.generator = nullptr;
        ++s.version;
        return it->second;
    }
    SpriteId id = static_cast<SpriteId>(sprites_.size());
    sprites_.push_back(SpriteInfo{name, std::move(image), border, 0, {}});
    byName_[name] = id;
    return id;
}

SpriteId SpriteRegistry::AddGenerated(const std::string& name, int width, int height, std::function<SpriteImage()> generate,
                                      SpriteBorder border) {
    if (width <= 0 || height <= 0 || !generate) {
        Log::Warning("[Sprites] invalid generated sprite " + name);
        return placeholder_ != kNoSprite ? placeholder_ : kNoSprite;
    }
    SpriteImage pending;
    pending.width = width;
    pending.height = height;
    SpriteId id = Find(name);
    if (id == kNoSprite) {
        id = static_cast<SpriteId>(sprites_.size());
        sprites_.push_back(SpriteInfo{name, {}, border, 0, {}});
        byName_[name] = id;
    } else {
        ++sprites_[id].version;
    }
    auto& s = sprites_[id];
    s.image = std::move(pending);
    s.border = border;
    s.generator = std::move(generate);
    return id;
}

SpriteId SpriteRegistry::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? kNoSprite : it->second;
}

SpriteId SpriteRegistry::Get(const std::string& name) {
    SpriteId id = Find(name);
    if (id != kNoSprite) return id;
    if (warned_.insert(name).second) Log::Warning("[Sprites] missing sprite: " + name);
    return placeholder_;
}

SpriteId SpriteRegistry::LoadPng(const std::string& path, const std::string& name, SpriteBorder border) {
    std::string key = name.empty() ? path : name;
    std::filesystem::path file = path;
    if (!file.is_absolute()) {
        auto found = Resources::FindFile(path);
        if (!found) {
            if (warned_.insert(key).second) Log::Warning("[Sprites] missing image file: " + path);
            return placeholder_;
        }
        file = *found;
    }
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) {
        if (warned_.insert(key).second) Log::Warning("[Sprites] cannot load image " + path + ": " + IMG_GetError());
        return placeholder_;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        Log::Warning("[Sprites] cannot convert image " + path + ": " + SDL_GetError());
        return placeholder_;
    }
    SpriteImage img;
    img.width = rgba->w;
    img.height = rgba->h;
    img.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < img.height; ++y)
        std::memcpy(&img.rgba[static_cast<size_t>(y) * img.width * 4],
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(img.width) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return Add(key, std::move(img), border);
}

const SpriteInfo* SpriteRegistry::Info(SpriteId id) const {
    if (id < 0 || id >= static_cast<SpriteId>(sprites_.size())) return nullptr;
    SpriteInfo& s = sprites_[id];
    if (s.generator) {
        int w = s.image.width, h = s.image.height;
        SpriteImage img = s.generator();
        s.generator = nullptr;
        if (img.Valid() && img.width == w && img.height == h) {
            s.image = std::move(img);
        } else {  // a faulty generator: a plain grey plate of the promised size
            Log::Warning("[Sprites] generated sprite " + s.name + " came out wrong");
            s.image.rgba.assign(static_cast<size_t>(w) * h * 4, 160);
        }
    }
    return &s;
}

Vec2 SpriteRegistry::NativeSize(SpriteId id) const {
    if (id < 0 || id >= static_cast<SpriteId>(sprites_.size())) return {};
    const auto& img = sprites_[id].image;  // known without drawing a generated sprite
    return {static_cast<float>(img.width), static_cast<float>(img.height)};
}

}  // namespace eng

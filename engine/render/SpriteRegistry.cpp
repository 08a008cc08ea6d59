#include "engine/render/SpriteRegistry.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/render/ProceduralSprites.h"
#include "engine/render/Resample.h"

namespace eng {

namespace {

// RGBA32 pixels of a surface (freed here); empty when it is null or cannot be converted.
SpriteImage TakeSurface(SDL_Surface* loaded) {
    SpriteImage img;
    if (!loaded) return img;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return img;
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
    return img;
}

// An attribute of the root <svg> element, "" when absent.
std::string SvgAttribute(const std::string& text, const std::string& attr) {
    size_t open = text.find("<svg");
    if (open == std::string::npos) return "";
    size_t close = text.find('>', open);
    std::string tag = text.substr(open, close == std::string::npos ? std::string::npos : close - open);
    std::smatch m;
    if (std::regex_search(tag, m, std::regex("[\\s]" + attr + "\\s*=\\s*[\"']([^\"']*)[\"']"))) return m[1];
    return "";
}

std::vector<float> Numbers(const std::string& s) {
    std::vector<float> out;
    const char* p = s.c_str();
    while (*p) {
        char* end = nullptr;
        float v = std::strtof(p, &end);
        if (end == p) { ++p; continue; }
        out.push_back(v);
        p = end;
    }
    return out;
}

// The SVG drawn at exactly width x height: rasterised at the uniform scale that covers the
// larger side, then area-averaged along the other (stretched pictures stay smooth).
SpriteImage RasterSvg(const std::string& data, Vec2 native, int width, int height) {
    if (width <= 0 || height <= 0 || native.x <= 0 || native.y <= 0) return {};
    float s = std::max(width / native.x, height / native.y);
    int rw = std::max(1, static_cast<int>(std::lround(native.x * s))), rh = std::max(1, static_cast<int>(std::lround(native.y * s)));
    SDL_RWops* rw_ops = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    if (!rw_ops) return {};
    SpriteImage img = TakeSurface(IMG_LoadSizedSVG_RW(rw_ops, rw, rh));
    SDL_RWclose(rw_ops);
    if (!img.Valid()) return {};
    if (img.width != width || img.height != height) img = Resample(img, width, height);
    return img;
}

}  // namespace

SpriteRegistry::SpriteRegistry() {
    RegisterProceduralSprites(*this);
    placeholder_ = Find(kPlaceholderSprite);
    // The game's pictures replace the drawn stand-ins of the same name.
    LoadSvgFolder("sprites");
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
        s.rasterAt = nullptr;
        ++s.version;
        return it->second;
    }
    SpriteId id = static_cast<SpriteId>(sprites_.size());
    sprites_.push_back(SpriteInfo{name, std::move(image), border, 0, {}, {}});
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
        sprites_.push_back(SpriteInfo{name, {}, border, 0, {}, {}});
        byName_[name] = id;
    } else {
        ++sprites_[id].version;
    }
    auto& s = sprites_[id];
    s.image = std::move(pending);
    s.border = border;
    s.generator = std::move(generate);
    s.rasterAt = nullptr;
    return id;
}

SpriteId SpriteRegistry::AddVector(const std::string& name, int width, int height,
                                   std::function<SpriteImage(int, int)> raster, SpriteBorder border) {
    if (!raster) {
        Log::Warning("[Sprites] invalid vector sprite " + name);
        return placeholder_ != kNoSprite ? placeholder_ : kNoSprite;
    }
    SpriteId id = AddGenerated(name, width, height, [raster, width, height] { return raster(width, height); }, border);
    if (id >= 0 && sprites_[static_cast<size_t>(id)].name == name) sprites_[static_cast<size_t>(id)].rasterAt = std::move(raster);
    return id;
}

SpriteId SpriteRegistry::LoadSvg(const std::string& path, const std::string& name, SpriteBorder border) {
    std::filesystem::path file = path;
    if (!file.is_absolute()) {
        auto found = Resources::FindFile(path);
        if (!found) {
            if (warned_.insert(name).second) Log::Warning("[Sprites] missing image file: " + path);
            return placeholder_;
        }
        file = *found;
    }
    std::ifstream in(file, std::ios::binary);
    auto data = std::make_shared<std::string>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::vector<float> w = Numbers(SvgAttribute(*data, "width")), h = Numbers(SvgAttribute(*data, "height"));
    std::vector<float> box = Numbers(SvgAttribute(*data, "viewBox"));
    Vec2 native = !w.empty() && !h.empty() ? Vec2{w[0], h[0]} : box.size() == 4 ? Vec2{box[2], box[3]} : Vec2{};
    if (!in.good() && !in.eof()) native = {};
    if (native.x < 1 || native.y < 1 || native.x > 4096 || native.y > 4096) {
        if (warned_.insert(name).second) Log::Warning("[Sprites] cannot read the size of " + path);
        return placeholder_;
    }
    if (border.Empty()) {
        std::vector<float> b = Numbers(SvgAttribute(*data, "data-border"));
        if (b.size() == 4) border = {b[0], b[1], b[2], b[3]};
    }
    std::string label = path;
    return AddVector(name, static_cast<int>(std::lround(native.x)), static_cast<int>(std::lround(native.y)),
                     [data, native, label](int width, int height) {
                         SpriteImage img = RasterSvg(*data, native, width, height);
                         if (!img.Valid()) Log::Warning("[Sprites] cannot draw " + label + ": " + IMG_GetError());
                         return img;
                     },
                     border);
}

int SpriteRegistry::LoadSvgFolder(const std::string& folder) {
    int count = 0;
    std::set<std::string> seen;  // an earlier root wins, as for every other resource
    for (const auto& root : Resources::Roots()) {
        std::error_code ec;
        std::filesystem::path dir = root / folder;
        if (!std::filesystem::is_directory(dir, ec)) continue;
        std::vector<std::filesystem::path> files;
        for (auto it = std::filesystem::recursive_directory_iterator(dir, ec); !ec && it != std::filesystem::recursive_directory_iterator();
             it.increment(ec))
            if (it->is_regular_file(ec) && it->path().extension() == ".svg") files.push_back(it->path());
        std::sort(files.begin(), files.end());
        for (const auto& f : files) {
            std::string name = std::filesystem::relative(f, dir, ec).replace_extension().generic_string();
            if (name.empty() || !seen.insert(name).second) continue;
            if (LoadSvg(f.string(), name) != placeholder_) ++count;
        }
    }
    return count;
}

SpriteId SpriteRegistry::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? kNoSprite : it->second;
}

SpriteId SpriteRegistry::Get(const std::string& name) {
    SpriteId id = Find(name);
    if (id != kNoSprite) return id;
    missing_.insert(name);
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
    SpriteImage img = TakeSurface(loaded);
    if (!img.Valid()) {
        Log::Warning("[Sprites] cannot convert image " + path + ": " + SDL_GetError());
        return placeholder_;
    }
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

SpriteImage SpriteRegistry::RasterAt(SpriteId id, int width, int height) const {
    if (width <= 0 || height <= 0 || id < 0 || id >= static_cast<SpriteId>(sprites_.size())) return {};
    const SpriteInfo& s = sprites_[id];
    if (s.rasterAt) {
        SpriteImage img = s.rasterAt(width, height);
        if (img.Valid() && img.width == width && img.height == height) return img;
    }
    const SpriteInfo* info = Info(id);
    if (info->image.width == width && info->image.height == height) return info->image;
    return Resample(info->image, width, height);
}

std::vector<std::string> SpriteRegistry::Names() const {
    std::vector<std::string> out;
    out.reserve(sprites_.size());
    for (const auto& s : sprites_) out.push_back(s.name);
    return out;
}

bool SpriteRegistry::IsVector(SpriteId id) const {
    return id >= 0 && id < static_cast<SpriteId>(sprites_.size()) && static_cast<bool>(sprites_[id].rasterAt);
}

Vec2 SpriteRegistry::NativeSize(SpriteId id) const {
    if (id < 0 || id >= static_cast<SpriteId>(sprites_.size())) return {};
    const auto& img = sprites_[id].image;  // known without drawing a generated sprite
    return {static_cast<float>(img.width), static_cast<float>(img.height)};
}

}  // namespace eng

/*
 * Stores sprites in a vector whose index is the SpriteId, with a map from name to id; entries are
 * replaced in place and not erased, so ids stay good. A set generator means the pixels are still
 * pending: Info or Prepare runs it and Fill stores the result. A set rasterAt marks a vector
 * sprite, whose pixels TrimRasters can drop by turning it back into a pending one. SVG files pass
 * from LoadSvgFolder through LoadSvg, AddVector and AddGenerated, and are not drawn on the way.
 */
#include "engine/render/SpriteRegistry.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>
#include <thread>

#include "engine/Files.h"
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
    // RGBA32 means R, G, B, A in memory order on any byte order, which is what SpriteImage holds.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return img;
    img.width = rgba->w;
    img.height = rgba->h;
    img.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may be larger than width * 4, while SpriteImage
    // has no padding.
    for (int y = 0; y < img.height; ++y)
        std::memcpy(&img.rgba[static_cast<size_t>(y) * img.width * 4],
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(img.width) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return img;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// An attribute of the root <svg> element, "" when absent: the first ` attr = "value"` (or
// single-quoted) in the tag. Read by hand: a pattern compiled per attribute and file was most of
// the start-up time.
std::string SvgAttribute(std::string_view text, std::string_view attr) {
    size_t open = text.find("<svg");
    if (open == std::string_view::npos) return "";
    // Only the text up to the first '>' is searched, so attributes of child elements are not
    // picked up.
    size_t close = text.find('>', open);
    std::string_view tag = text.substr(open, close == std::string_view::npos ? std::string_view::npos : close - open);
    for (size_t at = tag.find(attr); at != std::string_view::npos; at = tag.find(attr, at + 1)) {
        // Without a space before it, the match is the tail of a longer name, such as "width"
        // inside "stroke-width"; the search then goes on behind it.
        if (at == 0 || !IsSpace(tag[at - 1])) continue;
        size_t p = at + attr.size();
        while (p < tag.size() && IsSpace(tag[p])) ++p;
        if (p >= tag.size() || tag[p] != '=') continue;
        ++p;
        while (p < tag.size() && IsSpace(tag[p])) ++p;
        if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) continue;
        size_t end = tag.find_first_of("\"'", p + 1);
        if (end == std::string_view::npos) continue;
        return std::string(tag.substr(p + 1, end - p - 1));
    }
    return "";
}

// The numbers in a text, in order, with whatever stands between them skipped a character at a
// time: "0 0 24,32px" gives 0, 0, 24, 32. Text without numbers gives an empty list, which callers
// take as "not given".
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
    // The larger ratio wins, so neither side is drawn too small and Resample only has to shrink. A
    // 100 x 50 picture wanted at 100 x 100 has ratios 1 and 2: it is drawn at 200 x 100, then its
    // width is averaged down to 100.
    float s = std::max(width / native.x, height / native.y);
    int rw = std::max(1, static_cast<int>(std::lround(native.x * s))), rh = std::max(1, static_cast<int>(std::lround(native.y * s)));
    SDL_RWops* rw_ops = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    if (!rw_ops) return {};
    SpriteImage img = TakeSurface(IMG_LoadSizedSVG_RW(rw_ops, rw, rh));
    // The SVG loader leaves the stream open, so it is closed here, on failure too. The stream
    // reads straight from `data`, which has to live until this point.
    SDL_RWclose(rw_ops);
    if (!img.Valid()) return {};
    if (img.width != width || img.height != height) img = Resample(img, width, height);
    return img;
}

}  // namespace

SpriteRegistry::SpriteRegistry() {
    RegisterProceduralSprites(*this);
    // Looked up before any file is loaded: LoadSvg returns this id on failure, and LoadSvgFolder
    // compares against it to count successes.
    placeholder_ = Find(kPlaceholderSprite);
    // The game's pictures replace the drawn stand-ins of the same name.
    LoadSvgFolder("sprites");
}

SpriteRegistry& SpriteRegistry::Default() {
    // Built on the first call, so registering the shapes and reading the SVG folder happen then.
    static SpriteRegistry reg;
    return reg;
}

SpriteId SpriteRegistry::Add(const std::string& name, SpriteImage image, SpriteBorder border) {
    if (!image.Valid()) {
        Log::Warning("[Sprites] invalid image for sprite " + name);
        // Until the constructor has set the placeholder, a failure can only give kNoSprite.
        return placeholder_ != kNoSprite ? placeholder_ : kNoSprite;
    }
    // A known name keeps its id, so ids already held by callers show the new picture; the raised
    // version tells renderers that their textures are out of date.
    if (auto it = byName_.find(name); it != byName_.end()) {
        auto& s = sprites_[it->second];
        s.image = std::move(image);
        s.border = border;
        // A generator left over from the old sprite would overwrite the new pixels on the next
        // Info(), and an old rasterAt would still draw the former picture at other sizes.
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
    // Carries the size but no pixels: NativeSize works at once, and Fill later checks the
    // generated picture against these numbers.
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
    // Taken only after the push_back above, which may move the whole vector.
    auto& s = sprites_[id];
    s.image = std::move(pending);
    s.border = border;
    s.generator = std::move(generate);
    // Cleared for plain generated sprites; AddVector sets it again after this call returns.
    s.rasterAt = nullptr;
    return id;
}

SpriteId SpriteRegistry::AddVector(const std::string& name, int width, int height,
                                   std::function<SpriteImage(int, int)> raster, SpriteBorder border) {
    if (!raster) {
        Log::Warning("[Sprites] invalid vector sprite " + name);
        return placeholder_ != kNoSprite ? placeholder_ : kNoSprite;
    }
    // The generator holds its own copy of `raster`, so the original can still be moved into
    // rasterAt below.
    SpriteId id = AddGenerated(name, width, height, [raster, width, height] { return raster(width, height); }, border);
    // With a bad size AddGenerated hands back the placeholder's id or kNoSprite. The name check
    // keeps this raster from being attached to the placeholder.
    if (id >= 0 && sprites_[static_cast<size_t>(id)].name == name) sprites_[static_cast<size_t>(id)].rasterAt = std::move(raster);
    return id;
}

// Reads only the file's text, for size and border; the drawing waits for the first Info(),
// Prepare() or RasterAt(). Registering a large folder therefore costs no rasterising.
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
    auto read = Files::ReadFile(file);
    // Shared because the drawing function is copied into both generator and rasterAt: the copies
    // point at one text, which stays alive as long as any of them does.
    auto data = std::make_shared<std::string>(read ? std::move(*read) : std::string());
    std::vector<float> w = Numbers(SvgAttribute(*data, "width")), h = Numbers(SvgAttribute(*data, "height"));
    std::vector<float> box = Numbers(SvgAttribute(*data, "viewBox"));
    // Width and height win when both are given; otherwise the last two of the four viewBox numbers
    // serve, so "0 0 64 32" gives 64 x 32. With neither, the size stays zero and is refused below.
    Vec2 native = !w.empty() && !h.empty() ? Vec2{w[0], h[0]} : box.size() == 4 ? Vec2{box[2], box[3]} : Vec2{};
    if (!read) native = {};
    if (native.x < 1 || native.y < 1 || native.x > 4096 || native.y > 4096) {
        if (warned_.insert(name).second) Log::Warning("[Sprites] cannot read the size of " + path);
        return placeholder_;
    }
    // A border passed by the caller takes precedence over the one in the file.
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
        // The error_code forms end the walk on a failure instead of throwing; files found up to
        // then are still registered.
        for (auto it = std::filesystem::recursive_directory_iterator(dir, ec); !ec && it != std::filesystem::recursive_directory_iterator();
             it.increment(ec))
            if (it->is_regular_file(ec) && it->path().extension() == ".svg") files.push_back(it->path());
        // Directory order is unspecified; sorting gives the same files the same ids on every run.
        std::sort(files.begin(), files.end());
        for (const auto& f : files) {
            // The walk found the file under `dir`: no links to resolve.
            std::string name = f.lexically_relative(dir).replace_extension().generic_string();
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

// Unlike Find, this records the miss. ClearMissing empties missing_ but not warned_, so a name
// missed again later is listed again without a second log line; warned_ is also shared with the
// file loaders.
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
    // TakeSurface frees `loaded` whether or not the conversion works, so neither path below frees
    // it.
    SpriteImage img = TakeSurface(loaded);
    if (!img.Valid()) {
        Log::Warning("[Sprites] cannot convert image " + path + ": " + SDL_GetError());
        return placeholder_;
    }
    return Add(key, std::move(img), border);
}

const SpriteInfo* SpriteRegistry::Peek(SpriteId id) const {
    if (id < 0 || id >= static_cast<SpriteId>(sprites_.size())) return nullptr;
    // The pointer lasts only until another sprite is registered, since growing the vector can move
    // its entries. The same holds for Info().
    return &sprites_[id];
}

namespace {
// The generated pixels into their place: a faulty generator gives a plain grey plate of the
// promised size.
void Fill(SpriteInfo& s, SpriteImage img) {
    const int w = s.image.width, h = s.image.height;
    // Dropped before the result is checked, so a faulty generator runs once and not on every read.
    s.generator = nullptr;
    if (img.Valid() && img.width == w && img.height == h) {
        s.image = std::move(img);
    } else {
        Log::Warning("[Sprites] generated sprite " + s.name + " came out wrong");
        // The fill covers alpha too, so the plate is partly see-through.
        s.image.rgba.assign(static_cast<size_t>(w) * h * 4, 160);
    }
}
}  // namespace

const SpriteInfo* SpriteRegistry::Info(SpriteId id) const {
    if (id < 0 || id >= static_cast<SpriteId>(sprites_.size())) return nullptr;
    SpriteInfo& s = sprites_[id];
    // A running count instead of a clock: a higher number means read later, which is all
    // TrimRasters needs for its order.
    s.lastRead = ++reads_;
    if (s.generator) Fill(s, s.generator());
    return &s;
}

void SpriteRegistry::Prepare(const std::vector<SpriteId>& ids) const {
    // Only vector pictures: their drawing touches nothing but its own file's text.
    std::vector<SpriteInfo*> todo;
    for (SpriteId id : ids) {
        if (id < 0 || id >= static_cast<SpriteId>(sprites_.size())) continue;
        SpriteInfo& s = sprites_[static_cast<size_t>(id)];
        // Sprites already drawn are skipped, and a repeated id is taken once so that it is not
        // drawn twice.
        if (s.generator && s.rasterAt && std::find(todo.begin(), todo.end(), &s) == todo.end()) todo.push_back(&s);
    }
    // A single picture gains nothing from threads and is left for Info().
    if (todo.size() < 2) return;
    std::vector<SpriteImage> drawn(todo.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        // fetch_add gives each index to exactly one thread, so every thread writes to its own
        // slots of `drawn` and no lock is needed.
        for (size_t i; (i = next.fetch_add(1)) < todo.size();) drawn[i] = todo[i]->generator();
    };
    // The calling thread works too, hence the minus one: 10 pictures on 8 cores give min(10, 8, 4)
    // - 1 = 3 helpers. hardware_concurrency may return 0 when unknown, so it is raised to at least
    // 1.
    const size_t helpers = std::min<size_t>({todo.size(), std::max(1u, std::thread::hardware_concurrency()), 4}) - 1;
    std::vector<std::thread> pool;
    for (size_t i = 0; i < helpers; ++i) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
    // The sprites and reads_ are written only after all threads have joined.
    for (size_t i = 0; i < todo.size(); ++i) {
        todo[i]->lastRead = ++reads_;
        Fill(*todo[i], std::move(drawn[i]));
    }
}

SpriteImage SpriteRegistry::RasterAt(SpriteId id, int width, int height) const {
    if (width <= 0 || height <= 0 || id < 0 || id >= static_cast<SpriteId>(sprites_.size())) return {};
    const SpriteInfo& s = sprites_[id];
    if (s.rasterAt) {
        SpriteImage img = s.rasterAt(width, height);
        if (img.Valid() && img.width == width && img.height == height) return img;
    }
    // Reached by bitmaps and by vector sprites whose drawing failed or had the wrong size. The id
    // was checked above, so Info() does not return null here.
    const SpriteInfo* info = Info(id);
    if (info->image.width == width && info->image.height == height) return info->image;
    return Resample(info->image, width, height);
}

size_t SpriteRegistry::RasterBytes() const {
    size_t bytes = 0;
    // Bitmaps and other generated sprites are left out, as TrimRasters cannot let them go; pending
    // vector sprites hold no pixels yet.
    for (const auto& s : sprites_)
        if (s.rasterAt && !s.generator) bytes += s.image.rgba.size();
    return bytes;
}

void SpriteRegistry::TrimRasters(size_t budget) {
    size_t held = RasterBytes();
    if (held <= budget) return;
    std::vector<SpriteInfo*> drawn;
    for (auto& s : sprites_)
        if (s.rasterAt && !s.generator && !s.image.rgba.empty()) drawn.push_back(&s);
    std::sort(drawn.begin(), drawn.end(), [](const SpriteInfo* a, const SpriteInfo* b) { return a->lastRead < b->lastRead; });
    for (SpriteInfo* s : drawn) {
        // Stops as soon as the rest fits: three pictures of 100 bytes with a budget of 150 go from
        // 300 to 200 to 100, and the one read last stays.
        if (held <= budget) break;
        held -= s->image.rgba.size();
        // Swapping with an empty vector gives the memory back, whereas clear() would keep the
        // capacity. Width and height stay in place for NativeSize, for the new generator and for
        // the check in Fill.
        std::vector<uint8_t>().swap(s->image.rgba);
        // Drawn again on the next Info(), the same pixels: the version stays, textures made
        // from them stay good.
        s->generator = [raster = s->rasterAt, w = s->image.width, h = s->image.height] { return raster(w, h); };
    }
}

std::vector<std::string> SpriteRegistry::Names() const {
    std::vector<std::string> out;
    out.reserve(sprites_.size());
    for (const auto& s : sprites_) out.push_back(s.name);
    return out;
}

bool SpriteRegistry::IsVector(SpriteId id) const {
    // True whether or not the pixels are drawn at the moment; replacing the sprite through Add or
    // AddGenerated makes it false.
    return id >= 0 && id < static_cast<SpriteId>(sprites_.size()) && static_cast<bool>(sprites_[id].rasterAt);
}

Vec2 SpriteRegistry::NativeSize(SpriteId id) const {
    if (id < 0 || id >= static_cast<SpriteId>(sprites_.size())) return {};
    const auto& img = sprites_[id].image;  // known without drawing a generated sprite
    return {static_cast<float>(img.width), static_cast<float>(img.height)};
}

}  // namespace eng

/*
 * Turns a DrawList into pixels through SDL: BeginFrame resets the frame's state, Draw sorts the
 * commands and passes them to DrawOne, and EndFrame flushes, presents if asked, ages the caches
 * and advances frame_. Triangles gather in one batch per texture, and copies and fills made
 * outside it call Flush first, so commands land in their order. Sprites are tried as a flat fill,
 * then as a cached copy at the shown size, then as an unscaled copy, and stretched last. On an
 * offscreen surface of a known format, direct_ gives access to its pixels, which are written here
 * once SDL's own queue is flushed.
 */
#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Log.h"
#include "engine/render/BlendFill.h"
#include "engine/render/PngFile.h"
#include "engine/render/ProceduralSprites.h"
#include "engine/render/Resample.h"
#include "engine/render/Window.h"

namespace eng {
namespace {

// A disc of this radius is a 320 x 320 texture, about 400 KB. Above it DiscTexture returns
// nullptr: FastRounded then leaves the shape to the polygon path and FastEllipse stretches the
// circle sprite.
constexpr int kMaxDiscRadius = 160;
// White discs are not aged: they stay until the renderer goes, and once this many radii are held a
// new radius gets none.
constexpr size_t kMaxDiscs = 96;
// With the table full, a new colour is drawn with the white disc and a colour mod until EndFrame
// ages something out.
constexpr size_t kMaxTintedDiscs = 192;
// Counted from the last use: a disc drawn last on frame 100 is dropped at the end of frame 221,
// the first where 100 + 120 < frame_.
constexpr uint64_t kTintedDiscKeepFrames = 120;
constexpr uint64_t kResizedKeepFrames = 120;
// Resized copies age out within two seconds of play; what does not fit is drawn stretched, which
// is coarser (the shop alone holds more than 8 MB of them).
constexpr size_t kResizedBudget = 32u << 20;
// The busiest screen draws about 10 MB of textures at the sprites' own size in one frame: the
// budget keeps that and half as much again of what was seen last, and no more however many
// chapters a session passes through.
constexpr size_t kTextureBudget = 16u << 20;  // textures at the sprites' own size
constexpr size_t kRasterBudget = 16u << 20;   // native pixels of vector pictures in the registry
// Full-screen backgrounds included: a stretch of that size every frame is the dearest copy there is.
constexpr int kMaxResized = 4096;

// Below this many pixels a split copy costs more calls than its blending saves.
constexpr long long kMinSplitArea = 48 * 48;

// The pixels of a source rectangle (clipped to the image).
SpriteImage Crop(const SpriteImage& img, int x, int y, int w, int h) {
    SpriteImage out;
    // The origin is clamped before the size, so the size is bounded by what is left of the image:
    // x 90 and w 20 on a picture 100 wide give w 10. When nothing is left the result has no
    // pixels, and the caller tests Valid() before using it.
    x = std::clamp(x, 0, img.width);
    y = std::clamp(y, 0, img.height);
    w = std::min(w, img.width - x);
    h = std::min(h, img.height - y);
    if (w <= 0 || h <= 0) return out;
    out.width = w;
    out.height = h;
    out.rgba.resize(size_t(w) * h * 4);
    for (int r = 0; r < h; ++r)
        std::copy_n(&img.rgba[(size_t(y + r) * img.width + x) * 4], size_t(w) * 4, &out.rgba[size_t(r) * w * 4]);
    return out;
}

// One RGBA value for every pixel, or nullopt.
std::optional<uint32_t> UniformPixel(const SpriteImage& img) {
    if (!img.Valid()) return std::nullopt;
    // Pixels are compared as whole 32-bit words, copied out because the byte buffer promises no
    // alignment for them. The word keeps the bytes in their memory order r, g, b, a, so whoever
    // takes the colour out again has to read bytes, not shift.
    uint32_t first;
    std::memcpy(&first, img.rgba.data(), 4);
    for (size_t i = 4; i < img.rgba.size(); i += 4) {
        uint32_t p;
        std::memcpy(&p, &img.rgba[i], 4);
        if (p != first) return std::nullopt;
    }
    return first;
}

// `readable`: the software renderer's textures are made streaming, so their pixels can be read
// for the copies drawn here (a streaming texture there is its surface, with no copy of its own).
SDL_Texture* TextureFromRgba(SDL_Renderer* sdl, const SpriteImage& img, bool readable = false) {
    SDL_Texture* tex = nullptr;
    // This surface only borrows the image's pixels, hence the const_cast, and is freed before the
    // function returns. The texture gets its own copy, so the image need not outlive it.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(img.rgba.data()), img.width, img.height, 32,
                                                        img.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    // The output's own format: blits then take SDL's direct ARGB paths.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    // The streaming texture is what LockSource can read later. If it cannot be made or filled, the
    // static one below still draws; LockSource refuses that one and its copies stay with SDL.
    if (readable && argb) {
        tex = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, img.width, img.height);
        if (tex && SDL_UpdateTexture(tex, nullptr, argb->pixels, argb->pitch) != 0) {
            SDL_DestroyTexture(tex);
            tex = nullptr;
        }
    }
    if (!tex) tex = SDL_CreateTextureFromSurface(sdl, argb ? argb : s);
    if (argb) SDL_FreeSurface(argb);
    SDL_FreeSurface(s);
    if (tex) {
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    }
    return tex;
}

SDL_Color ToSdl(Color c) {
    // Clamped, then rounded to the nearest step: .5 becomes 127.5 and so 128. Values outside 0..1
    // cannot wrap round in the cast to a byte.
    auto to8 = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.f)); };
    return {to8(c.r), to8(c.g), to8(c.b), to8(c.a)};
}

// No rotation and no skew. A mirroring transform passes as well, so paths that cannot mirror also
// test that a and d are positive.
bool AxisAligned(const Affine& xf) { return std::abs(xf.b) < 1e-5f && std::abs(xf.c) < 1e-5f; }

// A clip's pixels: every pixel it touches.
SDL_Rect ClipPixels(const Rect& clip) {
    // The origin is rounded down and the far edge up: x 10.4 with width 5.2 ends at 15.6 and
    // covers pixels 10 to 15, six of them. The result is at least one pixel each way; DrawOne has
    // already dropped commands whose clip is empty.
    const int x0 = static_cast<int>(std::floor(clip.x)), y0 = static_cast<int>(std::floor(clip.y));
    const int x1 = static_cast<int>(std::ceil(clip.x + clip.w)), y1 = static_cast<int>(std::ceil(clip.y + clip.h));
    return SDL_Rect{x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
}

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Rects that merely touch share no pixel and give the empty rect.
    return x1 > x0 && y1 > y0 ? PixelRect{x0, y0, x1 - x0, y1 - y0} : PixelRect{};
}

// The parts of `piece` outside `hidden`: all of it, or up to four bands around what they share.
template <class Part>
void EachOutside(const PixelRect& piece, const PixelRect& hidden, Part&& part) {
    const PixelRect in = Intersect(piece, hidden);
    if (in.Empty()) return part(piece);
    auto band = [&](int x, int y, int w, int h) {
        if (w > 0 && h > 0) part(PixelRect{x, y, w, h});
    };
    // Two full-width bands above and below, two short ones beside the shared part, so no pixel is
    // handed out twice. A 100 x 100 piece at the origin with a 40 x 50 rect hidden at (20, 30)
    // gives 100 x 30, 20 x 50, 40 x 50 and 100 x 20: 8000 pixels, the 10000 less the 2000 hidden.
    band(piece.x, piece.y, piece.w, in.y - piece.y);
    band(piece.x, in.y, in.x - piece.x, in.h);
    band(in.x + in.w, in.y, piece.x + piece.w - in.x - in.w, in.h);
    band(piece.x, in.y + in.h, piece.w, piece.y + piece.h - in.y - in.h);
}

// The square root of the factor by which areas grow, so rotation leaves it alone and an uneven
// scale gets a mean: 2 across and 8 down give 4.
float ScaleOf(const Affine& xf) { return std::sqrt(std::abs(xf.a * xf.d - xf.b * xf.c)); }

Vec2 Normalized(Vec2 v) {
    float l = v.Length();
    // Two points in one place have no direction. They give a zero vector instead of a division by
    // nearly zero, and callers rely on being able to add it or test its length.
    return l > 1e-6f ? v / l : Vec2{0, 0};
}
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
Vec2 Perp(Vec2 v) { return {-v.y, v.x}; }

// Corners of a rounded rect, clockwise on screen, each corner an arc of `seg` steps.
void RoundedOutline(const Rect& r, float radius, int seg, std::vector<Vec2>& out) {
    const Vec2 centers[4] = {{r.x + r.w - radius, r.y + radius}, {r.x + r.w - radius, r.y + r.h - radius},
                             {r.x + radius, r.y + r.h - radius}, {r.x + radius, r.y + radius}};
    for (int c = 0; c < 4; ++c) {
        // The centres run top right, bottom right, bottom left, top left. With y down, -90 degrees
        // points up, so the first arc goes from the top edge to the right edge and each next one
        // starts a quarter turn on. Both ends of an arc are emitted, which makes 4 * (seg + 1)
        // points.
        float start = -kPi / 2 + c * kPi / 2;
        for (int i = 0; i <= seg; ++i) {
            float a = start + (kPi / 2) * i / seg;
            out.push_back({centers[c].x + std::cos(a) * radius, centers[c].y + std::sin(a) * radius});
        }
    }
}

}  // namespace

// Triangles waiting to be drawn together. They share one texture, and nullptr means plain vertex
// colours.
struct Renderer::Batch {
    SDL_Texture* texture = nullptr;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

// The SDL renderer is borrowed, as are the sprites and fonts. software_ is settled here for good
// and decides whether textures are made readable, while direct_ is asked for again in each
// BeginFrame.
Renderer::Renderer(SDL_Renderer* sdl, SpriteRegistry& sprites, FontLibrary& fonts)
    : sdl_(sdl), sprites_(sprites), fonts_(fonts), texts_(sdl, fonts), batch_(std::make_unique<Batch>()),
      radial_(std::make_unique<RadialFillCache>(sdl, sprites)), software_(Window::OffscreenSurfaceOf(sdl) != nullptr) {}

// SDL frees a renderer's textures along with it, so this has to run while sdl_ still exists.
// RenderToPng and RenderToImage get that by declaring the window before the Renderer, since locals
// are destroyed in reverse order.
Renderer::~Renderer() {
    texts_.Clear();
    for (auto* slots : {&textures_, &greyTextures_})
        for (auto& t : *slots) DropTexture(t);
    for (auto& [r, d] : discs_)
        if (d.white) SDL_DestroyTexture(d.white);
    for (auto& [k, d] : tintedDiscs_)
        if (d.texture) SDL_DestroyTexture(d.texture);
    for (auto& [k, d] : resized_)
        if (d.texture) SDL_DestroyTexture(d.texture);
    for (auto& [k, d] : sliced_)
        if (d.texture) SDL_DestroyTexture(d.texture);
    if (stretch_) SDL_FreeSurface(stretch_);
}

Vec2 Renderer::OutputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void Renderer::BeginFrame(Color clear) {
    stats_ = {};
    // Direct drawing needs a surface of one of two 32-bit layouts, with alpha or without. For any
    // other, direct_ stays null and SDL draws the whole frame.
    direct_ = Window::OffscreenSurfaceOf(sdl_);
    if (direct_ && direct_->format->format != SDL_PIXELFORMAT_ARGB8888 && direct_->format->format != SDL_PIXELFORMAT_RGB888)
        direct_ = nullptr;
    SDL_RenderSetClipRect(sdl_, nullptr);
    // clip_ mirrors the clip SDL holds, and SetClip does nothing when the two are believed equal.
    // They must therefore be reset together, or the first clip of a frame could be skipped.
    clip_.reset();
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    SDL_Color c = ToSdl(clear);
    SDL_SetRenderDrawColor(sdl_, c.r, c.g, c.b, c.a);
    // Packed as r, g, b, a from the top byte down, the order ApplyClear unpacks. Whether a clear
    // is owed is told by the optional and not by the value, so a clear to transparent black counts
    // too.
    pendingClear_ = (uint32_t{c.r} << 24) | (uint32_t{c.g} << 16) | (uint32_t{c.b} << 8) | c.a;
    // Offscreen, the clear waits for the frame's first drawing: a picture over the whole screen makes it needless.
    if (!direct_) ApplyClear();
}

void Renderer::ApplyClear() {
    // The request is taken back before the clear runs, so of the several callers only the first
    // one in a frame clears. A later call, say from SaveScreenshot after Draw, leaves the drawn
    // pixels alone.
    if (!pendingClear_) return;
    const uint32_t c = *pendingClear_;
    pendingClear_.reset();
    SDL_SetRenderDrawColor(sdl_, Uint8(c >> 24), Uint8(c >> 16), Uint8(c >> 8), Uint8(c));
    SDL_RenderClear(sdl_);
}

void Renderer::EndFrame(bool present) {
    // A frame with no Draw call still owes its clear here; after a Draw the request is gone
    // already.
    ApplyClear();
    Flush();
    if (present) SDL_RenderPresent(sdl_);
    texts_.EndFrame();
    radial_->EndFrame();
    // Both caches draw on the one resizedBytes_ total, so whatever is erased from either has to be
    // taken off it, or the budget would fill up with textures that no longer exist.
    auto age = [this](auto& cache) {
        for (auto it = cache.begin(); it != cache.end();) {
            if (it->second.lastUsed + kResizedKeepFrames < frame_) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                resizedBytes_ -= it->second.bytes;
                it = cache.erase(it);
            } else {
                ++it;
            }
        }
    };
    age(resized_);
    age(sliced_);
    // Textures at the sprites' own size: the least recently drawn go once they pass the budget
    // (a long session meets every chapter's pictures), never one drawn this frame.
    if (textureBytes_ > kTextureBudget) {
        std::vector<TextureSlot*> held;
        for (auto* slots : {&textures_, &greyTextures_})
            for (auto& t : *slots)
                if (t.texture && t.lastUsed < frame_) held.push_back(&t);
        std::sort(held.begin(), held.end(), [](const TextureSlot* a, const TextureSlot* b) { return a->lastUsed < b->lastUsed; });
        for (TextureSlot* t : held) {
            if (textureBytes_ <= kTextureBudget) break;
            DropTexture(*t);
        }
    }
    sprites_.TrimRasters(kRasterBudget);
    for (auto it = tintedDiscs_.begin(); it != tintedDiscs_.end();) {
        if (it->second.lastUsed + kTintedDiscKeepFrames < frame_) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = tintedDiscs_.erase(it);
        } else {
            ++it;
        }
    }
    // Advanced last, because the age tests above compare with the frame just drawn: what was drawn
    // in it has lastUsed equal to frame_.
    ++frame_;
}

// Works in three passes: pictures that need drawing are prepared together, then the sorted
// commands are walked from the top down to find what is covered, then they are drawn from the
// bottom up. The clear is decided between the last two, since a covering picture can make it
// needless.
void Renderer::Draw(const DrawList& list) {
    const auto& cmds = list.Commands();
    // Pictures with no texture here whose pixels are not drawn yet (a first frame, a new
    // screen) are drawn side by side first.
    std::vector<SpriteId>& pending = pendingScratch_;
    pending.clear();
    // Notes a sprite only if it has a generator and its coloured texture is absent or of an older
    // version. The texture test mirrors the one in TextureOf, which would otherwise ask for the
    // pixels one picture at a time.
    auto note = [&](SpriteId id) {
        const SpriteInfo* s = sprites_.Peek(id);
        if (!s || !s->generator) return;
        const size_t at = static_cast<size_t>(id);
        if (at < textures_.size() && textures_[at].texture && textures_[at].version == s->version) return;
        pending.push_back(id);
    };
    for (const auto& cmd : cmds) {
        if (const auto* s = std::get_if<eng::Sprite>(&cmd.payload)) note(s->sprite);
        else if (const auto* f = std::get_if<FilledImage>(&cmd.payload)) note(f->sprite);
    }
    // A single picture gains nothing from being prepared with others; TextureOf asks for it when
    // it is drawn.
    if (pending.size() > 1) sprites_.Prepare(pending);
    const std::vector<size_t> order = list.SortedOrder();
    // What opaque pictures later in the frame replace is not drawn first: nothing below one over
    // the whole screen, and no pixel of an unscaled copy under the largest one above it.
    std::vector<PixelRect>& hidden = hiddenScratch_;
    hidden.assign(order.size(), PixelRect{});
    size_t start = 0;
    if (direct_) {
        const PixelRect screen{0, 0, direct_->w, direct_->h};
        PixelRect largest;
        // From the topmost command down. Each command gets the largest cover found above it before
        // its own is looked at, so no picture hides itself. The test k-- > 0 ends the unsigned
        // count at zero without wrapping.
        for (size_t k = order.size(); k-- > 0;) {
            hidden[k] = largest;
            const PixelRect cover = OpaqueCover(cmds[order[k]]);
            // The picture fills the screen: drawing starts with it, and both the commands below
            // and the clear are dropped.
            if (Intersect(cover, screen) == screen) {
                start = k;
                pendingClear_.reset();
                break;
            }
            // One rect is kept, not a union: with covers of 100 x 100 and 300 x 200 above it, a
            // command is cut only by the second. That leaves some hidden pixels drawn but keeps
            // the cutting to four bands at the most.
            if (cover.Area() > largest.Area()) largest = cover;
        }
    }
    ApplyClear();
    for (size_t k = start; k < order.size(); ++k) {
        // DirectSplit reads this for the command being drawn, so it has to be set before each
        // DrawOne and emptied after the loop.
        hidden_ = hidden[k];
        DrawOne(cmds[order[k]]);
    }
    hidden_ = {};
    Flush();
    // The last command's clip must not stay on for what is drawn or read after the list.
    SetClip(std::nullopt);
}

// Gives the screen rect that this command is sure to overwrite, and an empty one in any doubt.
// Draw leaves out pixels beneath it, so a rect larger than what is really replaced would show as a
// hole. The tests follow the choices made in DrawSprite, DrawSpriteWith and CopySplit: when a path
// changes there, this has to change with it.
PixelRect Renderer::OpaqueCover(const eng::DrawCommand& cmd) {
    // Only an opaque-tinted whole picture that DrawSprite sends to CopySplit: at its own size, or
    // as a nine-slice panel already put together at this size. Its opaque middle then replaces
    // every pixel it lies over, inside the command's clip.
    const auto* s = std::get_if<eng::Sprite>(&cmd.payload);
    if (!direct_ || !s || s->flipX || s->flipY || s->greyscale > 0 || ToSdl(s->tint).a < 255) return {};
    if (s->uv.x != 0 || s->uv.y != 0 || s->uv.w != 1 || s->uv.h != 1) return {};
    const Affine& xf = cmd.transform;
    if (!AxisAligned(xf) || xf.a <= 0 || xf.d <= 0) return {};
    const SpriteInfo* info = sprites_.Peek(s->sprite);
    // One-colour sprites are drawn as a fill by FillSpriteRect and do not come to CopySplit.
    if (!info || UniformColour(s->sprite, *info)) return {};
    PixelRect cover;
    if (s->sliced && !info->border.Empty()) {
        const SlicedPlace at = PlaceSliced(s->sprite, *info, xf, *s, s->tint);
        auto it = sliced_.find(at.key);  // BlitSlicedCached copies a ready one as it is
        if (at.key.w <= 0 || at.key.h <= 0 || at.key.w > kMaxResized || at.key.h > kMaxResized ||
            it == sliced_.end() || !it->second.texture || it->second.version != info->version)
            return {};
        // The opaque part is stored relative to the panel, so it is moved to where the panel's
        // first column and row fall on the screen.
        cover = it->second.opaque;
        cover.x += at.dx[0];
        cover.y += at.dy[0];
    } else {
        const int tw = info->image.width, th = info->image.height;
        const Vec2 p0 = xf.Apply(s->rect.Min()), p1 = xf.Apply(s->rect.Max());
        const float x0 = std::round(p0.x), y0 = std::round(p0.y);
        // Not resized (BlitResized's measure) and unscaled (CopyUnscaled's).
        if (std::lround(p1.x - p0.x) != tw || std::lround(p1.y - p0.y) != th) return {};
        // The two measures can disagree: edges at 10.4 and 20.6 are 10.2 apart, which rounds to
        // 10, but they round to 10 and 21, which are 11 apart. For a texture 10 wide the first
        // test passes and this one fails, and CopyUnscaled would refuse it too.
        if (std::round(p1.x) - x0 != static_cast<float>(tw) || std::round(p1.y) - y0 != static_cast<float>(th)) return {};
        // Called before the slot is read: it makes the texture and works out the opaque part for
        // the sprite's present version, and may grow textures_ in doing so.
        if (!TextureOf(s->sprite)) return {};
        cover = textures_[static_cast<size_t>(s->sprite)].opaque;
        cover.x += static_cast<int>(x0);
        cover.y += static_cast<int>(y0);
    }
    // Outside the clip nothing is drawn and so nothing is covered. The rect is the one SetClip
    // gives to SDL.
    if (cmd.clip) {
        const SDL_Rect c = ClipPixels(*cmd.clip);
        cover = Intersect(cover, {c.x, c.y, c.w, c.h});
    }
    return cover;
}

void Renderer::SetClip(const std::optional<Rect>& clip) {
    if (clip == clip_) return;
    // The triangles gathered so far belong to the old clip and must be drawn before it changes.
    Flush();
    clip_ = clip;
    if (!clip) {
        SDL_RenderSetClipRect(sdl_, nullptr);
        return;
    }
    const SDL_Rect r = ClipPixels(*clip);
    SDL_RenderSetClipRect(sdl_, &r);
}

void Renderer::Begin(SDL_Texture* tex) {
    // An empty batch takes on any texture. One that holds triangles for another texture is drawn
    // first, which also keeps the order of the commands.
    if (!batch_->indices.empty() && batch_->texture != tex) Flush();
    batch_->texture = tex;
}

// Takes a position in output pixels and returns the vertex's index in the batch. Begin has to come
// before a shape's first vertex: it may flush, and indices taken earlier would then point into an
// emptied list.
int Renderer::Vertex(Vec2 p, Color c, Vec2 uv) {
    batch_->vertices.push_back(SDL_Vertex{{p.x, p.y}, ToSdl(c), {uv.x, uv.y}});
    return static_cast<int>(batch_->vertices.size()) - 1;
}

void Renderer::Tri(int a, int b, int c) {
    batch_->indices.insert(batch_->indices.end(), {a, b, c});
}

void Renderer::Flush() {
    auto& b = *batch_;
    if (!b.indices.empty()) {
        if (b.texture) {  // Blit may have left a colour mod on this texture
            SDL_SetTextureColorMod(b.texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(b.texture, 255);
        }
        // DirectQuads either draws the whole batch or refuses it before touching a pixel, so SDL
        // gets it complete or not at all.
        if (!DirectQuads())
            SDL_RenderGeometry(sdl_, b.texture, b.vertices.data(), static_cast<int>(b.vertices.size()), b.indices.data(),
                               static_cast<int>(b.indices.size()));
        ++stats_.geometryBatches;
    }
    // Outside the test, so that vertices without triangles do not linger and shift the indices of
    // the next shape.
    b.vertices.clear();
    b.indices.clear();
}

namespace {
// Whether SDL might take the quad for an upright rectangle and copy it as one: its corners on two
// columns and two rows.
bool MaybeUpright(const SDL_Vertex* v) {
    // Counts the different values on one axis: b starts equal to a, the first value that differs
    // becomes b, and a third one fails. Columns 0, 10, 10, 0 pass; 0, 7, 10, 3 fail at the 10.
    // Quads squeezed to a line pass too and are left to SDL.
    auto two = [&](float SDL_FPoint::*axis) {
        const float a = v[0].position.*axis;
        float b = a;
        for (int i = 1; i < 4; ++i) {
            const float p = v[i].position.*axis;
            if (p == a || p == b) continue;
            if (b != a) return false;
            b = p;
        }
        return true;
    };
    return two(&SDL_FPoint::x) && two(&SDL_FPoint::y);
}
}  // namespace

bool Renderer::DirectQuads() {
    // SDL draws a textured batch triangle by triangle, except two triangles it takes for an
    // upright rectangle. A batch of quads as TexturedQuad lays them out (corners k..k+3, triangles
    // k,k+1,k+2 and k,k+2,k+3) is drawn here, each quad SDL may take for a rectangle left to SDL.
    Batch& b = *batch_;
    if (!b.texture || !direct_ || direct_->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    const size_t quads = b.vertices.size() / 4;
    if (quads == 0 || b.vertices.size() != quads * 4 || b.indices.size() != quads * 6) return false;
    // The index pattern is checked for the whole batch first. A radial fan whose counts happen to
    // fit fails here, while nothing has been drawn yet.
    for (size_t q = 0; q < quads; ++q) {
        const int k = static_cast<int>(q * 4);
        const int* i = &b.indices[q * 6];
        if (i[0] != k || i[1] != k + 1 || i[2] != k + 2 || i[3] != k || i[4] != k + 2 || i[5] != k + 3) return false;
    }
    float sx = 1, sy = 1;
    SDL_Rect view{};
    SDL_RenderGetScale(sdl_, &sx, &sy);
    SDL_RenderGetViewport(sdl_, &view);
    // The vertices are used as surface pixels as they stand, which holds only without a render
    // scale or a shifted viewport.
    if (sx != 1 || sy != 1 || view.x != 0 || view.y != 0) return false;
    DirectSource d;
    if (!LockSource(b.texture, d)) return false;
    bool locked = true;
    // A piece SDL draws itself lands in order: the texture is let go for it, SDL's queue flushed on
    // taking it back.
    auto bySdl = [&](const SDL_Vertex* v, const int* idx, int count) {
        if (locked) SDL_UnlockTexture(b.texture);
        SDL_RenderGeometry(sdl_, b.texture, v, 4, idx, count);
        locked = LockSource(b.texture, d);
    };
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    for (size_t q = 0; q < quads; ++q) {
        const SDL_Vertex* v = &b.vertices[q * 4];
        if (!locked || MaybeUpright(v)) {
            bySdl(v, kQuad, 6);
            continue;
        }
        // The quad's two triangles go one at a time, three entries of kQuad each. One that
        // TriangleCopy does not draw goes to SDL alone, before the next is begun.
        for (int t = 0; t < 6; t += 3) {
            const bool drawn = locked && TriangleCopy(direct_, d.clip, d.pixels, d.pitch, d.width, d.height,
                                                      v[kQuad[t]], v[kQuad[t + 1]], v[kQuad[t + 2]]);
            if (!drawn) bySdl(v, kQuad + t, 3);
        }
    }
    if (locked) SDL_UnlockTexture(b.texture);
    // True even if a lock was lost on the way, since bySdl drew the rest. Returning false at this
    // point would make Flush draw the batch a second time.
    return true;
}

SDL_Texture* Renderer::TextureOf(SpriteId id, bool grey) {
    const SpriteInfo* info = sprites_.Peek(id);
    // An unknown id becomes the placeholder, and the slot used below is then the placeholder's
    // own. nullptr is left for when there is no placeholder either, or no texture can be made.
    if (!info) {
        id = sprites_.Placeholder();
        info = sprites_.Peek(id);
        if (!info) return nullptr;
    }
    auto& slots = grey ? greyTextures_ : textures_;
    if (slots.size() <= static_cast<size_t>(id)) slots.resize(static_cast<size_t>(id) + 1);
    auto& slot = slots[static_cast<size_t>(id)];
    // Stamped before the early return, so a texture that is merely reused counts as drawn and
    // EndFrame's trimming passes over it in this frame.
    slot.lastUsed = frame_;
    if (slot.texture && slot.version == info->version) return slot.texture;
    DropTexture(slot);
    info = sprites_.Info(id);  // the pixels now (a vector picture is drawn if it is not held)
    if (grey) {
        SpriteImage g = info->image;
        for (size_t i = 0; i + 3 < g.rgba.size(); i += 4) {
            // The weights add up to 256, so the shift divides by their sum and 128 rounds: white
            // gives (255 * 256 + 128) >> 8 = 255. Alpha stays as it is, so the grey twin has the
            // same outline.
            auto l = static_cast<uint8_t>((g.rgba[i] * 77 + g.rgba[i + 1] * 150 + g.rgba[i + 2] * 29 + 128) >> 8);
            g.rgba[i] = g.rgba[i + 1] = g.rgba[i + 2] = l;
        }
        slot.texture = TextureFromRgba(sdl_, g, software_);
    } else {
        slot.texture = TextureFromRgba(sdl_, info->image, software_);
    }
    // The slot was emptied above and stays without a texture, so the next call tries again.
    if (!slot.texture) {
        Log::Warning("[Render] cannot make a texture for sprite " + info->name + ": " + SDL_GetError());
        return nullptr;
    }
    slot.version = info->version;
    slot.opaque = OpaqueInterior(info->image);  // the grey twin has the same alpha
    slot.bytes = info->image.rgba.size();
    textureBytes_ += slot.bytes;
    return slot.texture;
}

void Renderer::DropTexture(TextureSlot& slot) {
    if (slot.texture) SDL_DestroyTexture(slot.texture);
    slot.texture = nullptr;
    // Keeps textureBytes_ equal to the sum over the slots. An empty slot has 0 bytes, so dropping
    // it once more changes nothing.
    textureBytes_ -= slot.bytes;
    slot.bytes = 0;
}

// Fills a convex outline given in output pixels, in either winding: a fan from the mean point to a
// ring half a pixel inside the outline, then a strip to a ring half a pixel outside it where alpha
// is 0. That strip is the antialiasing. A concave outline would break the fan. Fewer than three
// points draw nothing.
void Renderer::FillConvex(const std::vector<Vec2>& pts, Color c) {
    size_t n = pts.size();
    if (n < 3) return;
    Begin(nullptr);
    Vec2 centre{};
    for (auto& p : pts) centre += p;
    centre = centre / static_cast<float>(n);
    Color edge = c.WithAlpha(0);
    int base = static_cast<int>(batch_->vertices.size());
    int ci = Vertex(centre, c);
    for (size_t i = 0; i < n; ++i) {
        Vec2 prev = pts[(i + n - 1) % n], p = pts[i], next = pts[(i + 1) % n];
        Vec2 n0 = Normalized(Perp(p - prev)), n1 = Normalized(Perp(next - p));
        // The normals are turned to point away from the centre, which is why the winding does not
        // matter.
        if (Dot(n0, p - centre) < 0) n0 = -n0;
        if (Dot(n1, p - centre) < 0) n1 = -n1;
        Vec2 nv = Normalized(n0 + n1);
        // The offset runs along the middle of two normals and is lengthened so both edges move by
        // half a pixel. At a right angle the dot product is .707 and the offset .707 pixels. The
        // floor of .5 limits it to one pixel, so a sharp corner does not grow a spike.
        float d = std::max(Dot(nv, n1), .5f);
        Vec2 off = nv * (.5f / d);
        Vertex(p - off, c);
        Vertex(p + off, edge);
    }
    for (size_t i = 0; i < n; ++i) {
        // After the centre come two vertices a point, inner then outer: point 0 has base + 1 and
        // base + 2, point 1 has base + 3 and base + 4. The modulo joins the last point to the
        // first.
        int in0 = base + 1 + static_cast<int>(i) * 2, out0 = in0 + 1;
        int in1 = base + 1 + static_cast<int>((i + 1) % n) * 2, out1 = in1 + 1;
        Tri(ci, in0, in1);
        Tri(in0, out0, out1);
        Tri(in0, out1, in1);
    }
}

// The colours belong to the corners clockwise from the top left of the local rect, and SDL blends
// between them. The edges get no soft strip, unlike those of FillConvex.
void Renderer::Quad(const Affine& xf, const Rect& r, Color c0, Color c1, Color c2, Color c3) {
    Begin(nullptr);
    int a = Vertex(xf.Apply({r.x, r.y}), c0);
    int b = Vertex(xf.Apply({r.x + r.w, r.y}), c1);
    int c = Vertex(xf.Apply({r.x + r.w, r.y + r.h}), c2);
    int d = Vertex(xf.Apply({r.x, r.y + r.h}), c3);
    Tri(a, b, c);
    Tri(a, c, d);
}

void Renderer::TexturedQuad(SDL_Texture* tex, const Affine& xf, const Rect& r, const Rect& uv, Color tint) {
    // The corner order and the two triangles below are the pattern DirectQuads looks for. Laid out
    // otherwise, the batch would still draw, but through SDL. A uv rect may have a negative width
    // or height, which is how Blit mirrors.
    Begin(tex);
    int a = Vertex(xf.Apply({r.x, r.y}), tint, {uv.x, uv.y});
    int b = Vertex(xf.Apply({r.x + r.w, r.y}), tint, {uv.x + uv.w, uv.y});
    int c = Vertex(xf.Apply({r.x + r.w, r.y + r.h}), tint, {uv.x + uv.w, uv.y + uv.h});
    int d = Vertex(xf.Apply({r.x, r.y + r.h}), tint, {uv.x, uv.y + uv.h});
    Tri(a, b, c);
    Tri(a, c, d);
}

namespace {
// The pieces of an unscaled copy of a whole texture: its opaque middle unblended and the rim round
// it blended when the tint is opaque; else, or when the middle is too small to pay, one blended copy.
template <class Copy>
void SplitPieces(int tw, int th, const PixelRect& o, uint8_t alpha, Copy&& copy) {
    if (alpha < 255 || o.Area() < kMinSplitArea) {
        copy(0, 0, tw, th, true);
    } else if (o == PixelRect{0, 0, tw, th}) {
        copy(0, 0, tw, th, false);
    } else {
        // The rim goes in four strips round the middle. For a 100 x 80 texture whose opaque part
        // is 80 x 70 at (10, 5) they are 100 x 5, 10 x 70, 10 x 70 and 100 x 5, and the 5600
        // pixels in the middle are copied without blending. Strips of no size are passed on too,
        // so copy has to ignore them.
        copy(0, 0, tw, o.y, true);
        copy(0, o.y, o.x, o.h, true);
        copy(o.x, o.y, o.w, o.h, false);
        copy(o.x + o.w, o.y, tw - o.x - o.w, o.h, true);
        copy(0, o.y + o.h, tw, th - o.y - o.h, true);
    }
}
}  // namespace

bool Renderer::LockDirect(SDL_Texture* tex, SDL_Color c, DirectSource& out) {
    if (!direct_) return false;
    const bool plain = c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
    // An untinted copy is taken from SDL only where kPlainCopyIsSdls holds and the surface is
    // ARGB8888. Tinted or translucent ones are taken on both formats.
    if (plain && (!kPlainCopyIsSdls || direct_->format->format != SDL_PIXELFORMAT_ARGB8888)) return false;
    return LockSource(tex, out);
}

// Opens a texture's pixels for reading, together with the clip to draw under. On true the texture
// stays locked and the caller has to unlock it; on false nothing is locked. It accepts streaming
// ARGB textures in plain blend mode, the kind TextureFromRgba makes when asked for readable ones.
bool Renderer::LockSource(SDL_Texture* tex, DirectSource& out) {
    if (!direct_) return false;
    Uint32 format = 0;
    int access = 0;
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    if (SDL_QueryTexture(tex, &format, &access, &out.width, &out.height) != 0 || format != SDL_PIXELFORMAT_ARGB8888 ||
        access != SDL_TEXTUREACCESS_STREAMING || SDL_GetTextureBlendMode(tex, &mode) != 0 || mode != SDL_BLENDMODE_BLEND)
        return false;
    void* pixels = nullptr;
    if (SDL_LockTexture(tex, nullptr, &pixels, &out.pitch) != 0) return false;
    out.pixels = static_cast<const uint32_t*>(pixels);
    SDL_RenderFlush(sdl_);  // what SDL has queued lands first
    // Without a clip in SDL the bound is the whole surface.
    out.clip = {0, 0, direct_->w, direct_->h};
    if (SDL_RenderIsClipEnabled(sdl_)) {
        SDL_Rect r;
        SDL_RenderGetClipRect(sdl_, &r);
        out.clip = {r.x, r.y, r.w, r.h};
    }
    return true;
}

bool Renderer::DirectSplit(SDL_Texture* tex, int tw, int th, const PixelRect& o, int x, int y, SDL_Color c) {
    DirectSource d;
    if (!LockDirect(tex, c, d)) return false;
    auto copy = [&](int sx, int sy, int w, int h, bool blend) {
        if (w <= 0 || h <= 0) return;
        // The piece is cut in screen pixels, and the source is found by going back by the copy's
        // origin: with the copy at x 100, a band starting at 130 reads from column 30. Only
        // unscaled copies allow this, so hidden_ is not used for resized ones.
        EachOutside({x + sx, y + sy, w, h}, hidden_, [&](const PixelRect& p) {
            ModulatedCopy(direct_, d.clip, d.pixels, d.pitch, p.x - x, p.y - y, p.w, p.h, p.x, p.y, c.r, c.g, c.b, c.a,
                          blend);
        });
        ++stats_.copies;
    };
    SplitPieces(tw, th, o, c.a, copy);
    SDL_UnlockTexture(tex);
    return true;
}

// Resizes `from` into the top left w x h of a scratch surface that may be larger, so the caller
// has to go by its pitch. The result stays the renderer's and holds until the next call. nullptr
// means no memory or a failed resize, and the copy is then SDL's.
const SDL_Surface* Renderer::Stretch(const DirectSource& d, const SDL_Rect& from, int w, int h) {
    if (!stretch_ || stretch_->w < w || stretch_->h < h) {
        // The scratch picture only grows: the new one is at least as large as the old one was.
        const int grownW = std::max(w, stretch_ ? stretch_->w : 0), grownH = std::max(h, stretch_ ? stretch_->h : 0);
        if (stretch_) SDL_FreeSurface(stretch_);
        stretch_ = SDL_CreateRGBSurfaceWithFormat(0, grownW, grownH, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!stretch_) return nullptr;
    }
    // Wraps the locked pixels without copying them, so the texture has to stay locked until the
    // resize is done. Freeing this surface leaves the pixels alone.
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(d.pixels), d.width, d.height, 32,
                                                              d.pitch, SDL_PIXELFORMAT_ARGB8888);
    if (!picture) return nullptr;
    SDL_Rect to{0, 0, w, h};
    const bool ok = SDL_SoftStretchLinear(picture, &from, stretch_, &to) == 0;
    SDL_FreeSurface(picture);
    return ok ? stretch_ : nullptr;
}

bool Renderer::BlitDirect(SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color c) {
    DirectSource d;
    if (!LockDirect(tex, c, d)) return false;
    // As SDL's copy: the source rect clipped to the picture, the screen rect cut to whole pixels.
    const SDL_Rect whole{0, 0, d.width, d.height};
    SDL_Rect s = src;
    const int x = static_cast<int>(dst.x), y = static_cast<int>(dst.y), w = static_cast<int>(dst.w),
              h = static_cast<int>(dst.h);
    // Stays false wherever SDL has to draw the copy itself; Blit then goes on with its own call.
    bool drawn = false;
    SDL_ScaleMode mode = SDL_ScaleModeLinear;
    if (!SDL_IntersectRect(&s, &whole, &s)) {
        // SDL's own copy draws nothing either
    } else if (w == s.w && h == s.h) {
        ModulatedCopy(direct_, d.clip, d.pixels, d.pitch, s.x, s.y, s.w, s.h, x, y, c.r, c.g, c.b, c.a, true);
        drawn = true;
    } else if (w > 0 && h > 0 && SDL_GetTextureScaleMode(tex, &mode) == 0) {
        // Past the surface and inside the clip are separate questions: a copy may lie wholly on
        // the surface and still cross the clip, and that is the resized case left to SDL.
        const bool offSurface = x < 0 || y < 0 || x + w > direct_->w || y + h > direct_->h;
        const bool inClip = x >= d.clip.x && y >= d.clip.y && x + w <= d.clip.x + d.clip.w && y + h <= d.clip.y + d.clip.h;
        // SDL resizes a smooth copy into a picture of its own first, then copies that one at its
        // size (clipped, when the copy reaches past the screen's edge): here the second step is
        // drawn, after SDL's first. A nearest-sampled copy inside the clip is drawn here whole.
        // SDL's clipping of a resized copy inside the screen rounds its own way, so such a clipped
        // one stays SDL's, and so does a nearest-sampled one past the edge.
        const SDL_Surface* stretched = nullptr;
        // ScaledCopy is given no clip, so it runs only when the whole target is inside.
        if (mode == SDL_ScaleModeNearest && !offSurface && inClip) {
            ScaledCopy(direct_, d.pixels, d.pitch, s.x, s.y, s.w, s.h, x, y, w, h, c.r, c.g, c.b, c.a);
            drawn = true;
        } else if (mode == SDL_ScaleModeLinear && (offSurface || inClip) && (stretched = Stretch(d, s, w, h))) {
            ModulatedCopy(direct_, d.clip, static_cast<const uint32_t*>(stretched->pixels), stretched->pitch, 0, 0, w, h, x,
                          y, c.r, c.g, c.b, c.a, true);
            drawn = true;
        }
    }
    // All paths after the lock end here, so the texture is let go whether or not anything was
    // drawn.
    SDL_UnlockTexture(tex);
    return drawn;
}

// Draws a whole texture at its own size with its top left at (x, y), straight into the surface if
// it can be locked and otherwise in pieces through SDL. `o` is the part of the texture known to be
// opaque.
void Renderer::CopySplit(SDL_Texture* tex, int tw, int th, const PixelRect& o, int x, int y, Color tint) {
    Flush();
    SDL_Color c = ToSdl(tint);
    if (DirectSplit(tex, tw, th, o, x, y, c)) return;
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    auto copy = [&](int sx, int sy, int w, int h, bool blend) {
        if (w <= 0 || h <= 0) return;
        // Without blending the pixels are replaced, which is right only for the opaque middle
        // under an opaque tint. SplitPieces asks for it in that case alone.
        SDL_SetTextureBlendMode(tex, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_Rect s{sx, sy, w, h}, d{x + sx, y + sy, w, h};
        SDL_RenderCopy(sdl_, tex, &s, &d);
        ++stats_.copies;
    };
    SplitPieces(tw, th, o, c.a, copy);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);  // what every other path expects
}

bool Renderer::CopyUnscaled(SDL_Texture* tex, int tw, int th, const PixelRect& opaque, const Affine& xf, const Rect& local,
                            Color tint) {
    if (!tex || !AxisAligned(xf) || xf.a <= 0 || xf.d <= 0) return false;
    // The same whole-pixel edges as Blit gives the copy.
    Vec2 p0 = xf.Apply(local.Min()), p1 = xf.Apply(local.Max());
    const float x0 = std::round(p0.x), y0 = std::round(p0.y);
    // Any difference in size means a stretch, which CopySplit cannot do, so the caller goes on to
    // Blit.
    if (std::round(p1.x) - x0 != static_cast<float>(tw) || std::round(p1.y) - y0 != static_cast<float>(th)) return false;
    CopySplit(tex, tw, th, opaque, static_cast<int>(x0), static_cast<int>(y0), tint);
    return true;
}

void Renderer::Blit(SDL_Texture* tex, Vec2 texSize, const Affine& xf, const Rect& local, const Rect& src, Color tint,
                    bool flipX, bool flipY, bool snap) {
    if (!tex || local.w <= 0 || local.h <= 0 || src.w <= 0 || src.h <= 0) return;
    if (AxisAligned(xf)) {
        Vec2 p0 = xf.Apply(local.Min()), p1 = xf.Apply(local.Max());
        // A mirroring transform swaps the two corners; the smaller one becomes the origin, and the
        // mirroring itself goes into `flip` below.
        SDL_FRect dst{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::abs(p1.x - p0.x), std::abs(p1.y - p0.y)};
        // For a picture already at its size on screen, such as text: only the position is rounded,
        // and the size stays as it was.
        if (snap) {
            dst.x = std::round(dst.x);
            dst.y = std::round(dst.y);
        } else {
            // Edges, not origin and size, go to whole pixels, so pieces that meet (the nine parts
            // of a sliced sprite) share their edge and leave no gap between them.
            float x1 = std::round(dst.x + dst.w), y1 = std::round(dst.y + dst.h);
            dst.x = std::round(dst.x);
            dst.y = std::round(dst.y);
            dst.w = x1 - dst.x;
            dst.h = y1 - dst.y;
            // A piece narrower than a pixel can round to nothing. Its neighbours then meet on the
            // same edge, so no gap opens.
            if (dst.w <= 0 || dst.h <= 0) return;
        }
        // A mirroring transform and a requested flip cancel out, which is why each axis compares
        // the two instead of adding them.
        int flip = ((flipX != (xf.a < 0)) ? SDL_FLIP_HORIZONTAL : 0) | ((flipY != (xf.d < 0)) ? SDL_FLIP_VERTICAL : 0);
        SDL_Rect s{static_cast<int>(std::lround(src.x)), static_cast<int>(std::lround(src.y)),
                   std::max(1, static_cast<int>(std::lround(src.w))), std::max(1, static_cast<int>(std::lround(src.h)))};
        // The batch holds earlier shapes, and this copy bypasses it.
        Flush();
        SDL_Color c = ToSdl(tint);
        if (!flip && BlitDirect(tex, s, dst, c)) {
            ++stats_.copies;
            return;
        }
        SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(tex, c.a);
        if (flip)
            SDL_RenderCopyExF(sdl_, tex, &s, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        else
            SDL_RenderCopyF(sdl_, tex, &s, &dst);
        ++stats_.copies;
        return;
    }
    // Rotated or skewed: the source rect becomes texture coordinates from 0 to 1 and the picture
    // joins the batch.
    Rect uv{src.x / texSize.x, src.y / texSize.y, src.w / texSize.x, src.h / texSize.y};
    // Mirrored by starting at the far edge and running backwards: x 0 with width 1 becomes x 1
    // with width -1.
    if (flipX) { uv.x += uv.w; uv.w = -uv.w; }
    if (flipY) { uv.y += uv.h; uv.h = -uv.h; }
    TexturedQuad(tex, xf, local, uv, tint);
}

void Renderer::FillScreenRect(float x0, float y0, float x1, float y1, Color c) {
    // Empty, inverted and fully transparent fills end here, so callers may pass bands that came
    // out with no size.
    if (x1 <= x0 || y1 <= y0 || c.a <= 0) return;
    Flush();
    SDL_Color k = ToSdl(c);
    if (direct_ && k.a < 255) {
        // Same pixels as SDL's fill would cover (it truncates), clipped like it.
        int x = static_cast<int>(x0), y = static_cast<int>(y0);
        // At least one pixel is filled each way, so a line .4 wide still shows. From 3.7 to 6.2
        // the fill starts at pixel 3 and is int(2.5) = 2 wide.
        int w = std::max(1, static_cast<int>(x1 - x0)), h = std::max(1, static_cast<int>(y1 - y0));
        SDL_Rect r{x, y, w, h}, clip;
        SDL_RenderGetClipRect(sdl_, &clip);
        if (SDL_RenderIsClipEnabled(sdl_) && !SDL_IntersectRect(&r, &clip, &r)) return;
        SDL_RenderFlush(sdl_);  // what SDL has queued lands first
        BlendFill(direct_, r.x, r.y, r.w, r.h, k.r, k.g, k.b, k.a);
        ++stats_.fills;
        return;
    }
    SDL_SetRenderDrawColor(sdl_, k.r, k.g, k.b, k.a);
    // Opaque fills skip blending: a plain memory fill in the software renderer.
    SDL_SetRenderDrawBlendMode(sdl_, k.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_FRect r{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderFillRectF(sdl_, &r);
    // Untextured geometry takes the renderer's blend mode. Left at NONE, the soft edges of
    // FillConvex and DrawPolyline would overwrite what is behind them.
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    ++stats_.fills;
}

// Returns a disc 2 * radius pixels across, either baked in this colour or the white one with its
// colour and alpha mods set for it. The mods hold until the next call for the same radius, so the
// disc has to be drawn right away. nullptr sends the caller to its other way of drawing.
SDL_Texture* Renderer::DiscTexture(int radius, Color c) {
    if (radius < 1 || radius > kMaxDiscRadius) return nullptr;
    auto it = discs_.find(radius);
    if (it == discs_.end()) {
        if (discs_.size() >= kMaxDiscs) return nullptr;
        SpriteCanvas canvas(radius * 2, radius * 2);
        float r = static_cast<float>(radius);
        canvas.Fill([r](Vec2 p) { return Vec2::Distance(p, {r, r}) - r; }, Color::White());
        SpriteImage img = canvas.Take();
        Disc d;
        // The coverage of the white disc is kept beside its texture, so a tinted disc needs no
        // second drawing of the shape.
        d.coverage.resize(static_cast<size_t>(img.width) * img.height);
        std::vector<uint32_t> argb(d.coverage.size());
        for (size_t i = 0; i < d.coverage.size(); ++i) {
            d.coverage[i] = img.rgba[i * 4 + 3];
            argb[i] = (uint32_t{d.coverage[i]} << 24) | 0xFFFFFFu;
        }
        if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(argb.data(), img.width, img.height, 32, img.width * 4,
                                                               SDL_PIXELFORMAT_ARGB8888)) {
            d.white = SDL_CreateTextureFromSurface(sdl_, s);
            SDL_FreeSurface(s);
        }
        if (d.white) SDL_SetTextureBlendMode(d.white, SDL_BLENDMODE_BLEND);
        // Stored even when the white texture could not be made: the shape is not drawn again, and
        // tinted discs can still be baked from its coverage.
        it = discs_.emplace(radius, std::move(d)).first;
    }
    SDL_Color k = ToSdl(c);
    // Opaque colours are baked at once; translucent ones once seen on two frames running, so an
    // alpha fade does not make a texture per frame.
    uint64_t key = (static_cast<uint64_t>(radius) << 32) | (uint32_t{k.a} << 24) | (uint32_t{k.r} << 16) |
                   (uint32_t{k.g} << 8) | k.b;
    auto t = tintedDiscs_.find(key);
    if (t == tintedDiscs_.end()) {
        // A translucent colour starts as pending and an opaque one does not, so the opaque one is
        // baked further down in this same call.
        if (tintedDiscs_.size() < kMaxTintedDiscs) t = tintedDiscs_.emplace(key, TintedDisc{nullptr, frame_, k.a < 255}).first;
    } else if (t->second.pending && t->second.lastUsed + 1 == frame_) {
        t->second.pending = false;
    }
    if (t != tintedDiscs_.end() && !t->second.pending && !t->second.texture) {
        const auto& cov = it->second.coverage;
        std::vector<uint32_t> argb(cov.size());
        uint32_t rgb = (uint32_t{k.r} << 16) | (uint32_t{k.g} << 8) | k.b;
        // Coverage times the colour's alpha, brought back to 0..255: 128 and 128 give (16384 +
        // 127) / 255 = 64. The colour itself is not multiplied, as SDL's blend mode does that.
        for (size_t i = 0; i < cov.size(); ++i) argb[i] = (((uint32_t{cov[i]} * k.a + 127) / 255) << 24) | rgb;
        if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(argb.data(), radius * 2, radius * 2, 32, radius * 8,
                                                               SDL_PIXELFORMAT_ARGB8888)) {
            t->second.texture = SDL_CreateTextureFromSurface(sdl_, s);
            SDL_FreeSurface(s);
        }
        if (t->second.texture) SDL_SetTextureBlendMode(t->second.texture, SDL_BLENDMODE_BLEND);
    }
    if (t != tintedDiscs_.end()) {
        // A colour seen on frame 10 and next on frame 15 is stamped 15 and has to come back on 16
        // to be baked. A second use within the same frame changes nothing.
        if (t->second.pending && t->second.lastUsed + 1 < frame_) t->second.lastUsed = frame_;  // restart the wait
        if (!t->second.pending) t->second.lastUsed = frame_;
        if (t->second.texture) return t->second.texture;
    }
    SDL_Texture* white = it->second.white;
    if (white) {
        // One white disc serves all colours of its radius, so both mods are set on each call.
        SDL_SetTextureColorMod(white, k.r, k.g, k.b);
        SDL_SetTextureAlphaMod(white, k.a);
    }
    return white;
}

// Builds the shape from plain fills and four quarters of a disc. True means it is dealt with, also
// when it rounds to nothing; false means the transform does not fit or there is no disc, and
// DrawOne then fills an outline.
bool Renderer::FastRounded(const Affine& xf, const Rect& rect, float radius, Color c) {
    if (!AxisAligned(xf) || xf.a <= 0 || xf.d <= 0) return false;
    // Snapped to whole pixels so corners and fills meet without seams.
    Vec2 p0 = xf.Apply(rect.Min()), p1 = xf.Apply(rect.Max());
    float x0 = std::round(p0.x), y0 = std::round(p0.y), x1 = std::round(p1.x), y1 = std::round(p1.y);
    float w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return true;
    // Never more than half the shorter side: opposite corners must not overlap (translucent colours would show it).
    int r = std::min(static_cast<int>(std::lround(radius * std::min(xf.a, xf.d))), static_cast<int>(std::min(w, h)) / 2);
    if (r <= 0) {
        FillScreenRect(x0, y0, x1, y1, c);
        return true;
    }
    SDL_Texture* disc = DiscTexture(r, c);
    // The disc is asked for before the first fill, so a refusal leaves nothing drawn that the
    // polygon would cover twice.
    if (!disc) return false;
    float fr = static_cast<float>(r);
    // A middle column of full height and two side columns between the corners, none overlapping:
    // 100 x 40 with radius 10 gives 80 x 40 and twice 10 x 20. An overlap would show in a
    // translucent colour.
    FillScreenRect(x0 + fr, y0, x1 - fr, y1, c);
    FillScreenRect(x0, y0 + fr, x0 + fr, y1 - fr, c);
    FillScreenRect(x1 - fr, y0 + fr, x1, y1 - fr, c);
    Flush();
    // The quarters of the disc, clockwise from the top left, in the same order as their places in
    // dst.
    const SDL_Rect src[4] = {{0, 0, r, r}, {r, 0, r, r}, {r, r, r, r}, {0, r, r, r}};
    const SDL_FRect dst[4] = {{x0, y0, fr, fr}, {x1 - fr, y0, fr, fr}, {x1 - fr, y1 - fr, fr, fr}, {x0, y1 - fr, fr, fr}};
    for (int i = 0; i < 4; ++i) SDL_RenderCopyF(sdl_, disc, &src[i], &dst[i]);
    stats_.copies += 4;
    return true;
}

// Draws ellipses as copies of a ready disc, or of the circle sprite stretched to fit. True also
// when there is nothing to draw; false leaves the ellipse to the polygon in DrawOne.
bool Renderer::FastEllipse(const Affine& xf, const Ellipse& e) {
    // A circle stays a circle under rotation and uniform scale (the letter wheel turns).
    bool similarity = std::abs(xf.a - xf.d) < 1e-4f && std::abs(xf.b + xf.c) < 1e-4f;
    bool circle = std::abs(e.radii.x - e.radii.y) < 1e-4f;
    if (!AxisAligned(xf) && !(similarity && circle)) return false;
    Vec2 c = xf.Apply(e.center);
    float rx = AxisAligned(xf) ? std::abs(e.radii.x * xf.a) : e.radii.x * ScaleOf(xf);
    float ry = AxisAligned(xf) ? std::abs(e.radii.y * xf.d) : rx;
    if (rx <= 0 || ry <= 0) return true;
    int r = static_cast<int>(std::lround(rx));
    // Less than half a pixel between the radii passes for a circle. A radius that rounds to 0 or
    // is above kMaxDiscRadius gets no disc and goes on to the sprite.
    if (std::abs(rx - ry) < .5f) {
        if (SDL_Texture* disc = DiscTexture(r, e.color)) {
            Flush();
            SDL_FRect dst{std::round(c.x - r), std::round(c.y - r), 2.f * r, 2.f * r};
            SDL_RenderCopyF(sdl_, disc, nullptr, &dst);
            ++stats_.copies;
            return true;
        }
    }
    SpriteId id = sprites_.Find("circle");
    SDL_Texture* tex = TextureOf(id);
    if (!tex) return false;
    Vec2 ns = sprites_.NativeSize(id);
    // The centre and radii are in screen pixels by now, hence the identity transform.
    Blit(tex, ns, Affine{}, {c.x - rx, c.y - ry, rx * 2, ry * 2}, {0, 0, ns.x, ns.y}, e.color);
    return true;
}

// Draws the gradient as solid bands across its direction. It refuses only rotated or skewed
// transforms, which DrawOne hands to Quad.
bool Renderer::FastGradient(const Affine& xf, const Gradient& g) {
    if (!AxisAligned(xf)) return false;
    Vec2 p0 = xf.Apply(g.rect.Min()), p1 = xf.Apply(g.rect.Max());
    float x0 = std::min(p0.x, p1.x), x1 = std::max(p0.x, p1.x), y0 = std::min(p0.y, p1.y), y1 = std::max(p0.y, p1.y);
    // Reversed by a mirroring transform.
    bool flip = g.vertical ? xf.d < 0 : xf.a < 0;
    Color from = flip ? g.to : g.from, to = flip ? g.from : g.to;
    float a0 = g.vertical ? y0 : x0, a1 = g.vertical ? y1 : x1;
    int i0 = static_cast<int>(std::floor(a0)), i1 = static_cast<int>(std::ceil(a1));
    if (i1 <= i0) return true;
    // Bands of one 8-bit colour: exact, and only as many fills as there are colour steps.
    auto bandColor = [&](int i) {
        // The colour is taken at the pixel's middle: over 100 pixels from 0, the first has t =
        // .005. The floor on the length avoids dividing by zero.
        float t = Clamp01((i + .5f - a0) / std::max(a1 - a0, 1e-3f));
        return ToSdl(Color::Lerp(from, to, t));
    };
    int start = i0;
    SDL_Color cur = bandColor(i0);
    auto same = [](SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
    auto emit = [&](int s, int e, SDL_Color k) {
        Color c = Color::FromRGBA8(k.r, k.g, k.b, k.a);
        // The pixel range was rounded outwards, so the first and last bands are brought back to
        // the gradient's real edges.
        float b0 = std::max(static_cast<float>(s), a0), b1 = std::min(static_cast<float>(e), a1);
        if (g.vertical) FillScreenRect(x0, b0, x1, b1, c);
        else FillScreenRect(b0, y0, b1, y1, c);
    };
    // A band ends where the 8-bit colour changes. Black to white over 1000 pixels takes 256 fills
    // and not 1000.
    for (int i = i0 + 1; i < i1; ++i) {
        SDL_Color k = bandColor(i);
        if (same(k, cur)) continue;
        emit(start, i, cur);
        start = i;
        cur = k;
    }
    // The loop emits a band only when the next begins, so the last one is still open here. A
    // gradient of one colour is drawn by this call alone.
    emit(start, i1, cur);
    return true;
}

void Renderer::DrawOne(const eng::DrawCommand& cmd) {
    if (cmd.clip && (cmd.clip->w <= 0 || cmd.clip->h <= 0)) return;  // fully masked
    SetClip(cmd.clip);
    ++stats_.commands;
    const Affine& xf = cmd.transform;
    std::visit(
        [&](const auto& p) {
            using T = std::decay_t<decltype(p)>;
            if constexpr (std::is_same_v<T, FillRect>) {
                if (AxisAligned(xf)) {
                    Vec2 a = xf.Apply(p.rect.Min()), b = xf.Apply(p.rect.Max());
                    FillScreenRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y), p.color);
                } else {
                    const Rect& r = p.rect;
                    FillConvex({xf.Apply({r.x, r.y}), xf.Apply({r.x + r.w, r.y}), xf.Apply({r.x + r.w, r.y + r.h}),
                                xf.Apply({r.x, r.y + r.h})},
                               p.color);
                }
            } else if constexpr (std::is_same_v<T, RoundedRect>) {
                float radius = std::clamp(p.radius, 0.f, std::min(p.rect.w, p.rect.h) * .5f);
                if (p.rect.w <= 0 || p.rect.h <= 0) return;
                if (FastRounded(xf, p.rect, radius, p.color)) return;
                std::vector<Vec2> pts;
                // Steps per corner grow with the square root of the radius on screen: 16 pixels
                // give 4 * 2.5 = 10. Larger arcs stay smooth without their point count growing as
                // fast as they do.
                int seg = std::clamp(static_cast<int>(std::sqrt(radius * ScaleOf(xf)) * 2.5f), 2, 24);
                RoundedOutline(p.rect, radius, radius > 0 ? seg : 1, pts);
                for (auto& q : pts) q = xf.Apply(q);
                FillConvex(pts, p.color);
            } else if constexpr (std::is_same_v<T, Ellipse>) {
                float rmax = std::max(p.radii.x, p.radii.y) * ScaleOf(xf);
                if (rmax <= 0) return;
                if (FastEllipse(xf, p)) return;
                // The same idea for the full turn: a radius of 100 pixels gives 60 points.
                int seg = std::clamp(static_cast<int>(std::sqrt(rmax) * 6), 12, 128);
                std::vector<Vec2> pts(static_cast<size_t>(seg));
                for (int i = 0; i < seg; ++i) {
                    float a = 2 * kPi * i / seg;
                    pts[static_cast<size_t>(i)] = xf.Apply({p.center.x + std::cos(a) * p.radii.x, p.center.y + std::sin(a) * p.radii.y});
                }
                FillConvex(pts, p.color);
            } else if constexpr (std::is_same_v<T, Gradient>) {
                if (FastGradient(xf, p)) return;
                // Quad takes its colours clockwise from the top left, so a vertical gradient has
                // `from` on the first two corners and a horizontal one on the first and last.
                if (p.vertical)
                    Quad(xf, p.rect, p.from, p.from, p.to, p.to);
                else
                    Quad(xf, p.rect, p.from, p.to, p.to, p.from);
            } else if constexpr (std::is_same_v<T, eng::Sprite>) {
                DrawSprite(xf, p);
            } else if constexpr (std::is_same_v<T, FilledImage>) {
                DrawFilled(xf, p);
            } else if constexpr (std::is_same_v<T, TextRun>) {
                DrawText(xf, p);
            } else if constexpr (std::is_same_v<T, Polyline>) {
                DrawPolyline(xf, p);
            } else if constexpr (std::is_same_v<T, Particles>) {
                DrawParticles(xf, p);
            }
        },
        cmd.payload);
}

// Draws the sprite from a copy resampled once to exactly the shown size. A false answer means the
// size is not steady yet, is the sprite's own, is too large or is over budget, and DrawSpriteWith
// then finds another way.
bool Renderer::BlitResized(SpriteId id, const SpriteInfo& info, const Affine& xf, const Rect& r, Color tint) {
    if (!AxisAligned(xf) || xf.a <= 0 || xf.d <= 0) return false;
    Vec2 p0 = xf.Apply(r.Min()), p1 = xf.Apply(r.Max());
    int w = static_cast<int>(std::lround(p1.x - p0.x)), h = static_cast<int>(std::lround(p1.y - p0.y));
    if (w <= 0 || h <= 0) return true;
    if ((w == info.image.width && h == info.image.height) || w > kMaxResized || h > kMaxResized) return false;
    uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(id)) << 32) | (static_cast<uint64_t>(w) << 16) |
                   static_cast<uint64_t>(h);
    auto [it, fresh] = resized_.try_emplace(key);
    Resized& e = it->second;
    bool stale = e.texture && e.version != info.version;
    // A size first seen on frame 10 is only noted; if it is asked for on frame 11 the copy is
    // made. After a gap of a frame or more the wait starts over, so a growing sprite does not
    // leave a texture for each size it passes.
    if (fresh || (!e.texture && e.lastUsed + 1 < frame_)) {  // first sighting: a tween may be passing through
        e.lastUsed = frame_;
        return false;
    }
    if (!e.texture || stale) {
        if (!e.texture && e.lastUsed == frame_) return false;  // twice in one frame is no proof of a steady size
        size_t bytes = static_cast<size_t>(w) * h * 4;
        // The room of the copy being replaced is counted as free, since it is given back just
        // below.
        if (resizedBytes_ - e.bytes + bytes > kResizedBudget) return false;
        if (e.texture) SDL_DestroyTexture(e.texture);
        resizedBytes_ -= e.bytes;
        SpriteImage sized = sprites_.RasterAt(id, w, h);  // vector art is drawn anew at this size
        e.opaque = OpaqueInterior(sized);
        e.texture = TextureFromRgba(sdl_, sized, software_);
        // A texture that could not be made counts for nothing, so the total matches what is really
        // held.
        e.bytes = e.texture ? bytes : 0;
        resizedBytes_ += e.bytes;
        e.version = info.version;
        if (!e.texture) return false;
    }
    e.lastUsed = frame_;
    CopySplit(e.texture, w, h, e.opaque, static_cast<int>(std::round(p0.x)), static_cast<int>(std::round(p0.y)), tint);
    return true;
}

size_t Renderer::SlicedKeyHash::operator()(const SlicedKey& k) const {
    // Each field is xored in and the sum multiplied, in the manner of FNV-1a, so the order of the
    // fields matters and a swapped width and height mix differently.
    size_t h = 1469598103934665603ull;
    for (int v : {k.sprite, k.w, k.h, k.left, k.top, k.right, k.bottom, int(k.rgb)})
        h = (h ^ static_cast<size_t>(static_cast<uint32_t>(v))) * 1099511628211ull;
    return h;
}

// Remembers for each sprite version whether the picture is one single colour. `known` tells a
// picture that was looked at and found mixed from one not looked at yet, so the pixels are scanned
// once per version.
std::optional<Color> Renderer::UniformColour(SpriteId id, const SpriteInfo& info) {
    if (id < 0) return std::nullopt;
    if (uniform_.size() <= static_cast<size_t>(id)) uniform_.resize(static_cast<size_t>(id) + 1);
    Uniform& u = uniform_[static_cast<size_t>(id)];
    if (!u.known || u.version != info.version) {
        u.known = true;
        u.version = info.version;
        u.colour.reset();
        if (auto p = UniformPixel(sprites_.Info(id)->image)) {
            // Read back as bytes, since UniformPixel copied the pixel in memory order.
            const auto* b = reinterpret_cast<const uint8_t*>(&*p);
            u.colour = Color::FromRGBA8(b[0], b[1], b[2], b[3]);
        }
    }
    return u.colour;
}

void Renderer::FillSpriteRect(const Affine& xf, const Rect& local, Color c) {
    if (c.a <= 0 || local.w <= 0 || local.h <= 0) return;
    if (!AxisAligned(xf)) {
        // Turned or skewed, the sprite's colour goes on all four corners of a quad.
        Quad(xf, local, c, c, c, c);
        return;
    }
    // The pixels a copy of the sprite would cover: edges to whole pixels.
    Vec2 p0 = xf.Apply(local.Min()), p1 = xf.Apply(local.Max());
    float x0 = std::round(std::min(p0.x, p1.x)), x1 = std::round(std::max(p0.x, p1.x));
    float y0 = std::round(std::min(p0.y, p1.y)), y1 = std::round(std::max(p0.y, p1.y));
    FillScreenRect(x0, y0, x1, y1, c);
}

// Works out the panel's eight pixel edges and the key its finished picture is stored under.
// OpaqueCover and BlitSlicedCached both use it, so the cover is looked up under the very key that
// is drawn.
Renderer::SlicedPlace Renderer::PlaceSliced(SpriteId id, const SpriteInfo& info, const Affine& xf, const eng::Sprite& s,
                                            Color tint) {
    const SpriteBorder& b = info.border;
    const Rect& r = s.rect;
    float L = b.left * s.borderScale, R = b.right * s.borderScale, T = b.top * s.borderScale, B = b.bottom * s.borderScale;
    // Borders wider than the rect shrink together and keep their ratio: 30 and 30 in a rect 40
    // wide become 20 and 20, with nothing left for the middle.
    if (L + R > r.w && L + R > 0) { float k = r.w / (L + R); L *= k; R *= k; }
    if (T + B > r.h && T + B > 0) { float k = r.h / (T + B); T *= k; B *= k; }
    // The same whole-pixel edges as the nine copies would have.
    SlicedPlace p{};
    const float fx[4] = {r.x, r.x + L, r.x + r.w - R, r.x + r.w}, fy[4] = {r.y, r.y + T, r.y + r.h - B, r.y + r.h};
    for (int i = 0; i < 4; ++i) {
        p.dx[i] = static_cast<int>(std::lround(xf.a * fx[i] + xf.tx));
        p.dy[i] = static_cast<int>(std::lround(xf.d * fy[i] + xf.ty));
    }
    SDL_Color c = ToSdl(tint);
    // The key holds sizes and not positions, so a panel that moves by whole pixels keeps its
    // picture. The tint's rgb is part of it because it is baked in; alpha is left out, so a fade
    // reuses one picture.
    p.key = SlicedKey{id, p.dx[3] - p.dx[0], p.dy[3] - p.dy[0], p.dx[1] - p.dx[0], p.dy[1] - p.dy[0],
                      p.dx[3] - p.dx[2], p.dy[3] - p.dy[2], (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b};
    return p;
}

bool Renderer::BlitSlicedCached(SpriteId id, const SpriteInfo& info, const Affine& xf, const eng::Sprite& s,
                                Color tint) {
    if (!AxisAligned(xf) || xf.a <= 0 || xf.d <= 0) return false;
    const SpriteBorder& b = info.border;
    const float tw = static_cast<float>(info.image.width), th = static_cast<float>(info.image.height);
    const SlicedPlace place = PlaceSliced(id, info, xf, s, tint);
    const int *dx = place.dx, *dy = place.dy;
    const SlicedKey& key = place.key;
    const int w = key.w, h = key.h;
    if (w <= 0 || h <= 0) return true;
    if (w > kMaxResized || h > kMaxResized) return false;
    SDL_Color c = ToSdl(tint);
    auto [it, fresh] = sliced_.try_emplace(key);
    Resized& e = it->second;
    // The same wait as in BlitResized: one frame to note the size, the next to build it.
    if (fresh || (!e.texture && e.lastUsed + 1 < frame_)) {  // first sighting: a tween may be passing through
        e.lastUsed = frame_;
        return false;
    }
    if (!e.texture || e.version != info.version) {
        if (!e.texture && e.lastUsed == frame_) return false;
        size_t bytes = static_cast<size_t>(w) * h * 4;
        if (resizedBytes_ - e.bytes + bytes > kResizedBudget) return false;
        // Nine pieces resampled into place (a plain-colour piece is filled), in the tint's colour.
        const SpriteImage& image = sprites_.Info(id)->image;
        SpriteImage out;
        out.width = w;
        out.height = h;
        out.rgba.assign(bytes, 0);
        // The cuts in the source picture are the unscaled borders; those on the screen come from
        // PlaceSliced. Piece (i, j) runs from cut i to i + 1 across and from j to j + 1 down in
        // both.
        const float sx[4] = {0, b.left, tw - b.right, tw}, sy[4] = {0, b.top, th - b.bottom, th};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                const int pw = dx[i + 1] - dx[i], ph = dy[j + 1] - dy[j];
                if (pw <= 0 || ph <= 0) continue;
                SpriteImage piece = Crop(image, static_cast<int>(std::lround(sx[i])), static_cast<int>(std::lround(sy[j])),
                                         static_cast<int>(std::lround(sx[i + 1] - sx[i])),
                                         static_cast<int>(std::lround(sy[j + 1] - sy[j])));
                if (!piece.Valid()) continue;
                auto flat = UniformPixel(piece);
                // A piece already at its size is copied as it is, and a one-colour piece needs no
                // resampling, only its colour repeated.
                if (!flat && (piece.width != pw || piece.height != ph)) piece = Resample(piece, pw, ph);
                for (int y = 0; y < ph; ++y) {
                    // dx and dy are screen positions; taking off the first of them gives the place
                    // inside the panel.
                    uint8_t* row = &out.rgba[(size_t(dy[j] - dy[0] + y) * w + size_t(dx[i] - dx[0])) * 4];
                    if (flat) {
                        for (int x = 0; x < pw; ++x) std::memcpy(row + x * 4, &*flat, 4);
                    } else {
                        std::copy_n(&piece.rgba[size_t(y) * pw * 4], size_t(pw) * 4, row);
                    }
                }
            }
        // Multiplies in the tint with rounding: 255 by 200 gives (51000 + 127) / 255 = 200, so
        // white takes the tint exactly. Alpha is left for CopySplit.
        for (size_t p = 0; p < out.rgba.size(); p += 4) {
            out.rgba[p] = static_cast<uint8_t>((out.rgba[p] * c.r + 127) / 255);
            out.rgba[p + 1] = static_cast<uint8_t>((out.rgba[p + 1] * c.g + 127) / 255);
            out.rgba[p + 2] = static_cast<uint8_t>((out.rgba[p + 2] * c.b + 127) / 255);
        }
        if (e.texture) SDL_DestroyTexture(e.texture);
        resizedBytes_ -= e.bytes;
        e.opaque = OpaqueInterior(out);
        e.texture = TextureFromRgba(sdl_, out, software_);
        e.bytes = e.texture ? bytes : 0;
        resizedBytes_ += e.bytes;
        e.version = info.version;
        if (!e.texture) return false;
    }
    e.lastUsed = frame_;
    // The tint's colour is in the pixels already; only its alpha is applied here.
    CopySplit(e.texture, w, h, e.opaque, dx[0], dy[0], Color::White().WithAlpha(tint.a));
    return true;
}

// Draws a one-colour sprite as a fill and others from their coloured texture, their grey twin, or
// both. An unknown sprite shows the placeholder.
void Renderer::DrawSprite(const Affine& xf, const eng::Sprite& s) {
    SpriteId id = sprites_.Peek(s.sprite) ? s.sprite : sprites_.Placeholder();
    const SpriteInfo* info = sprites_.Peek(id);  // pixels are asked for where they are needed
    if (!info) return;
    // Partly grey: the grey twin faded in over the coloured sprite.
    float grey = Clamp01(s.greyscale);
    if (auto flat = UniformColour(id, *info)) {
        // A flat colour can be mixed with its grey directly, so one fill does the work of the two
        // copies below.
        float l = flat->r * .299f + flat->g * .587f + flat->b * .114f;
        Color k = Color::Lerp(*flat, Color(l, l, l, flat->a), grey);
        FillSpriteRect(xf, s.rect, {k.r * s.tint.r, k.g * s.tint.g, k.b * s.tint.b, k.a * s.tint.a});
        return;
    }
    // The copies made to size hold the coloured picture, so they may be used only with no grey at
    // all; `grey <= 0` passes that on.
    if (grey < 1)
        if (SDL_Texture* tex = TextureOf(id)) DrawSpriteWith(tex, id, *info, xf, s, s.tint, grey <= 0);
    // With greyscale .25 the coloured sprite is drawn in full and the grey one over it at a
    // quarter of the tint's alpha. At 1 the coloured one is skipped and the grey one has the full
    // alpha.
    if (grey > 0)
        if (SDL_Texture* tex = TextureOf(id, true))
            DrawSpriteWith(tex, id, *info, xf, s, s.tint.WithAlpha(s.tint.a * (grey < 1 ? grey : 1)), false);
}

void Renderer::DrawSpriteWith(SDL_Texture* tex, SpriteId id, const SpriteInfo& info, const Affine& xf,
                              const eng::Sprite& s, Color tint, bool mayResize) {
    Vec2 ts{static_cast<float>(info.image.width), static_cast<float>(info.image.height)};
    const Rect& r = s.rect;
    // Compared exactly, as the full window is made of values a float holds without error.
    const bool whole = s.uv.x == 0 && s.uv.y == 0 && s.uv.w == 1 && s.uv.h == 1;
    if (!whole) {
        // A window on the picture (scrolling textures): straight from the full-size copy.
        Blit(tex, ts, xf, r, {s.uv.x * ts.x, s.uv.y * ts.y, s.uv.w * ts.x, s.uv.h * ts.y}, tint, s.flipX, s.flipY);
        return;
    }
    if (!s.sliced || info.border.Empty()) {
        if (mayResize && !s.flipX && !s.flipY && BlitResized(id, info, xf, r, tint)) return;
        if (!s.flipX && !s.flipY && id >= 0) {
            const size_t at = static_cast<size_t>(id);
            // The opaque part sits in the slot the texture came from, and that is told by
            // comparing the textures.
            const bool grey = at < greyTextures_.size() && greyTextures_[at].texture == tex;
            const PixelRect& opaque = (grey ? greyTextures_ : textures_)[at].opaque;
            if (CopyUnscaled(tex, info.image.width, info.image.height, opaque, xf, r, tint)) return;
        }
        Blit(tex, ts, xf, r, {0, 0, ts.x, ts.y}, tint, s.flipX, s.flipY);
        return;
    }
    if (mayResize && !s.flipX && !s.flipY && BlitSlicedCached(id, info, xf, s, tint)) return;
    const SpriteBorder& b = info.border;
    // Not cached: the nine pieces are placed here by the same rules as in PlaceSliced, so the
    // panel does not shift when the finished picture takes over.
    float L = b.left * s.borderScale, R = b.right * s.borderScale, T = b.top * s.borderScale, B = b.bottom * s.borderScale;
    if (L + R > r.w && L + R > 0) { float k = r.w / (L + R); L *= k; R *= k; }
    if (T + B > r.h && T + B > 0) { float k = r.h / (T + B); T *= k; B *= k; }
    const float sx[4] = {0, b.left, ts.x - b.right, ts.x}, sy[4] = {0, b.top, ts.y - b.bottom, ts.y};
    float dx[4] = {r.x, r.x + L, r.x + r.w - R, r.x + r.w}, dy[4] = {r.y, r.y + T, r.y + r.h - B, r.y + r.h};
    Affine draw = xf;
    if (AxisAligned(xf) && xf.a > 0 && xf.d > 0) {
        // Slices meet on whole pixels: copies placed one by one at fractional edges left hairline seams.
        for (float& x : dx) x = std::round(xf.a * x + xf.tx);
        for (float& y : dy) y = std::round(xf.d * y + xf.ty);
        // The edges are screen pixels now, so Blit must not apply the transform a second time.
        draw = Affine{};
    }
    // Pieces of no size, from a missing border or a squeezed middle, are turned away by Blit.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            Blit(tex, ts, draw, {dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]},
                 {sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]}, tint);
}

void Renderer::DrawFilled(const Affine& xf, const FilledImage& f) {
    float fill = Clamp01(f.fill);
    const Rect& r = f.rect;
    if (fill <= 0 || r.w <= 0 || r.h <= 0) return;
    float grey = Clamp01(f.greyscale);
    // A full fill needs no cut, and radial_ makes coloured pictures only, so both of those cases
    // go on below, as does whatever DrawRadialSmooth refuses.
    if (f.method == FillMethod::Radial && fill < 1 && grey <= 0 && DrawRadialSmooth(xf, f)) return;
    if (f.sprite == kNoSprite) {  // a plain colour: grey it here
        float l = f.tint.r * .299f + f.tint.g * .587f + f.tint.b * .114f;
        DrawFilledWith(nullptr, {1, 1}, xf, f, Color::Lerp(f.tint, Color(l, l, l, f.tint.a), grey));
        return;
    }
    SpriteId id = sprites_.Peek(f.sprite) ? f.sprite : sprites_.Placeholder();
    Vec2 ts = sprites_.NativeSize(id);
    // Coloured first and the grey twin over it, with the same alphas as in DrawSprite.
    if (grey < 1)
        if (SDL_Texture* tex = TextureOf(id)) DrawFilledWith(tex, ts, xf, f, f.tint);
    if (grey > 0)
        if (SDL_Texture* tex = TextureOf(id, true)) DrawFilledWith(tex, ts, xf, f, f.tint.WithAlpha(f.tint.a * (grey < 1 ? grey : 1)));
}

bool Renderer::DrawRadialSmooth(const Affine& xf, const FilledImage& f) {
    if (!AxisAligned(xf) || xf.a <= 0 || xf.d <= 0) return false;
    Vec2 p0 = xf.Apply(f.rect.Min()), p1 = xf.Apply(f.rect.Max());
    int w = static_cast<int>(std::lround(p1.x - p0.x)), h = static_cast<int>(std::lround(p1.y - p0.y));
    if (w <= 0 || h <= 0) return true;
    // kNoSprite is kept as it is and gives a white plate to tint, while an unknown id turns into
    // the placeholder.
    SpriteId id = f.sprite == kNoSprite ? kNoSprite : sprites_.Peek(f.sprite) ? f.sprite : sprites_.Placeholder();
    SDL_Texture* tex = radial_->Get(id, w, h, f.fill, f.radialStartDeg, f.clockwise);
    if (!tex) return false;
    Flush();
    SDL_Color c = ToSdl(f.tint);
    // The cut texture has the sprite's own colours, so one cut serves a tint that changes from
    // frame to frame.
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    SDL_FRect dst{std::round(p0.x), std::round(p0.y), static_cast<float>(w), static_cast<float>(h)};
    SDL_RenderCopyF(sdl_, tex, nullptr, &dst);
    ++stats_.copies;
    return true;
}

void Renderer::DrawFilledWith(SDL_Texture* tex, Vec2 ts, const Affine& xf, const FilledImage& f, Color tint) {
    float fill = Clamp01(f.fill);
    const Rect& r = f.rect;
    auto solid = [&](const Rect& rr) {
        if (AxisAligned(xf)) {
            Vec2 a = xf.Apply(rr.Min()), b = xf.Apply(rr.Max());
            FillScreenRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y), tint);
        } else {
            Quad(xf, rr, tint, tint, tint, tint);
        }
    };
    // The target and the source are cut by the same fraction, so the picture is uncovered and not
    // squeezed: .25 of a rect 200 wide shows 50 units with the left quarter of the texture. A full
    // fill takes this path for all methods.
    if (f.method == FillMethod::Horizontal || fill >= 1) {
        Rect dst{r.x, r.y, r.w * fill, r.h};
        if (tex) Blit(tex, ts, xf, dst, {0, 0, ts.x * fill, ts.y}, tint);
        else solid(dst);
        return;
    }
    if (f.method == FillMethod::Vertical) {  // fills from the bottom up
        // The bottom edge stays put: at .25 and height 100 the shown part starts 75 below the top,
        // and the source starts at the same fraction.
        Rect dst{r.x, r.y + r.h * (1 - fill), r.w, r.h * fill};
        if (tex) Blit(tex, ts, xf, dst, {0, ts.y * (1 - fill), ts.x, ts.y * fill}, tint);
        else solid(dst);
        return;
    }
    // Radial: a fan from the start angle; the rect's corners are break points so its edges stay straight.
    // Angles here are measured along the fill, from its start.
    Vec2 c = r.Center();
    float hw = r.w * .5f, hh = r.h * .5f, end = fill * 2 * kPi;
    float start = f.radialStartDeg * kDeg2Rad, dir = f.clockwise ? 1.f : -1.f;
    // fmod keeps the sign of its argument, so negative angles are moved up into the first full
    // turn.
    auto wrap = [](float a) {
        a = std::fmod(a, 2 * kPi);
        return a < 0 ? a + 2 * kPi : a;
    };
    std::vector<float> angles{0};
    // Corners inside the fill become extra break points. On a square, a quarter fill clockwise
    // from the top has the angles 0, 45 and 90 degrees: two triangles that meet in the corner.
    // Without the 45 a single triangle would cut the corner off.
    for (Vec2 corner : {Vec2{hw, -hh}, Vec2{hw, hh}, Vec2{-hw, hh}, Vec2{-hw, -hh}}) {
        float a = wrap((std::atan2(corner.x, -corner.y) - start) * dir);
        if (a > 0 && a < end) angles.push_back(a);
    }
    angles.push_back(end);
    std::sort(angles.begin(), angles.end());
    auto border = [&](float t) {
        float a = start + dir * t;
        Vec2 d{std::sin(a), -std::cos(a)};
        // The distance along the ray to the vertical and to the horizontal sides; the nearer one
        // is where it leaves the rect. A ray parallel to a pair of sides gets a huge distance, so
        // the other pair decides.
        float tx = std::abs(d.x) > 1e-6f ? hw / std::abs(d.x) : 1e30f, ty = std::abs(d.y) > 1e-6f ? hh / std::abs(d.y) : 1e30f;
        return c + d * std::min(tx, ty);
    };
    Begin(tex);
    auto uvOf = [&](Vec2 p) { return Vec2{(p.x - r.x) / r.w, (p.y - r.y) / r.h}; };
    int ci = Vertex(xf.Apply(c), tint, uvOf(c));
    // Each wedge adds its two rim points and shares the centre.
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        Vec2 p0 = border(angles[i]), p1 = border(angles[i + 1]);
        int a = Vertex(xf.Apply(p0), tint, uvOf(p0));
        int b = Vertex(xf.Apply(p1), tint, uvOf(p1));
        Tri(ci, a, b);
    }
}

// Draws the text from a picture that texts_ renders at scale q and then puts the inline sprites
// over it. What the cache hands back is in pixels at that scale, so dividing by q returns it to
// the text's own units: 150 pixels at q 1.5 are 100 units.
void Renderer::DrawText(const Affine& xf, const TextRun& t) {
    if (t.text.empty() || t.style.color.a <= 0) return;
    float s = ScaleOf(xf);
    if (s <= 0) return;
    // Glyphs are rendered near the on-screen size, in steps, so a scale tween re-renders a few times, not every frame.
    float q = std::max(.125f, std::round(s * 8) / 8);
    const TextCache::Entry& e = texts_.Get(t, q);
    Color alpha = Color::White().WithAlpha(t.style.color.a);
    if (e.texture) {
        Rect local{t.box.x + e.origin.x / q, t.box.y + e.origin.y / q, e.width / q, e.height / q};
        // When the transform's scale is q itself, the picture is already at its size on screen, so
        // Blit rounds its position and leaves its size alone. A rotated run does not come to that
        // branch.
        bool snap = std::abs(xf.a - q) < 1e-3f && std::abs(xf.d - q) < 1e-3f;
        Vec2 size{static_cast<float>(e.width), static_cast<float>(e.height)};
        Blit(e.texture, size, xf, local, {0, 0, size.x, size.y}, alpha, false, false, snap);
    }
    for (auto& sp : e.layout.sprites) {
        // An index past the list shows the placeholder. A negative one becomes a huge unsigned
        // number in the cast and fails the same test.
        SpriteId id = static_cast<size_t>(sp.index) < t.inlineSprites.size() ? t.inlineSprites[static_cast<size_t>(sp.index)]
                                                                             : sprites_.Placeholder();
        if (!sprites_.Peek(id)) id = sprites_.Placeholder();
        SDL_Texture* tex = TextureOf(id);
        Vec2 ns = sprites_.NativeSize(id);
        Rect local{t.box.x + sp.box.x / q, t.box.y + sp.box.y / q, sp.box.w / q, sp.box.h / q};
        Blit(tex, ns, xf, local, {0, 0, ns.x, ns.y}, alpha);
    }
}

// Draws the line as one strip with soft sides: points go to the screen, repeats are dropped, and
// at each remaining point four vertices are laid across the line and joined to the four before
// them.
void Renderer::DrawPolyline(const Affine& xf, const Polyline& line) {
    std::vector<Vec2> pts;
    pts.reserve(line.points.size() + 1);
    for (auto& p : line.points) {
        Vec2 q = xf.Apply(p);
        // A repeated point has no direction to take a normal from, so it is left out.
        if (pts.empty() || Vec2::Distance(pts.back(), q) > 1e-3f) pts.push_back(q);
    }
    bool closed = line.closed && pts.size() > 2;
    // A closed line may or may not repeat its first point at the end. The repeat is removed and
    // then put back exactly, so from here on the last point of a closed line equals the first.
    if (closed && Vec2::Distance(pts.front(), pts.back()) <= 1e-3f) pts.pop_back();
    if (pts.size() < 2 || (line.width <= 0 && line.endWidth <= 0)) return;
    if (closed) pts.push_back(pts.front());
    size_t n = pts.size();
    std::vector<float> along(n, 0);
    for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + Vec2::Distance(pts[i - 1], pts[i]);
    // The width and colour follow the share of the length covered so far, not the point count, so
    // uneven points do not bunch the change up.
    float total = along.back() > 0 ? along.back() : 1;
    float scale = ScaleOf(xf);
    float endWidth = line.endWidth >= 0 ? line.endWidth : line.width;
    Begin(nullptr);
    int prevBase = -1;
    for (size_t i = 0; i < n; ++i) {
        Vec2 dIn, dOut;
        bool hasIn = i > 0 || closed, hasOut = i + 1 < n || closed;
        // On a closed line the point before the first is n - 2 and the one after the last is 1,
        // because n - 1 and 0 are the same place. Both ends then get the same joint and the ring
        // closes without a notch.
        if (hasIn) dIn = Normalized(pts[i] - pts[i > 0 ? i - 1 : n - 2]);
        if (hasOut) dOut = Normalized(pts[i + 1 < n ? i + 1 : 1] - pts[i]);
        // The end of an open line borrows the direction of its only segment there, which cuts it
        // off square.
        if (!hasIn) dIn = dOut;
        if (!hasOut) dOut = dIn;
        Vec2 nIn = Perp(dIn), nOut = Perp(dOut);
        Vec2 m = Normalized(nIn + nOut);
        if (m.Length() < .5f) m = nOut;  // a full turn back
        // At a right angle the dot product is .707 and k is 1.41, so the strip keeps its width on
        // both sides of the bend.
        float k = 1.f / std::max(Dot(m, nOut), .5f);  // miter length, capped at twice the width
        float t = along[i] / total;
        float hw = std::max(Lerp(line.width, endWidth, t), 0.f) * scale * .5f;
        float inner = std::max(hw - .5f, 0.f), outer = hw + .5f;
        Color c = Color::Lerp(line.startColor, line.endColor, t);
        Color edge = c.WithAlpha(0);
        int base = Vertex(pts[i] + m * (outer * k), edge);
        Vertex(pts[i] + m * (inner * k), c);
        Vertex(pts[i] - m * (inner * k), c);
        Vertex(pts[i] - m * (outer * k), edge);
        if (prevBase >= 0)
            for (int s = 0; s < 3; ++s) {
                Tri(prevBase + s, base + s, base + s + 1);
                Tri(prevBase + s, base + s + 1, prevBase + s + 1);
            }
        prevBase = base;
    }
}

void Renderer::DrawParticles(const Affine& xf, const Particles& ps) {
    if (ps.particles.empty()) return;
    float s = ScaleOf(xf);
    if (ps.shape == Particles::Shape::Circle) {
        SpriteId id = sprites_.Find("circle");
        SDL_Texture* tex = TextureOf(id);
        if (!tex) return;
        Vec2 ns = sprites_.NativeSize(id);
        for (auto& p : ps.particles) {
            if (p.color.a <= 0 || p.size <= 0) continue;
            Vec2 c = xf.Apply(p.pos);
            float h = p.size * s * .5f;
            // Circles look the same at any angle, so rotation is ignored. The position and size
            // are already in screen pixels, hence the identity transform.
            Blit(tex, ns, Affine{}, {c.x - h, c.y - h, h * 2, h * 2}, {0, 0, ns.x, ns.y}, p.color);
        }
        return;
    }
    for (auto& p : ps.particles) {
        if (p.color.a <= 0 || p.size <= 0) continue;
        // Upright squares are plain fills. Turned ones are built in local units under the combined
        // transform and gather in one batch, since they all use no texture.
        if (p.rotationDeg == 0 && AxisAligned(xf)) {
            Vec2 c = xf.Apply(p.pos);
            float h = p.size * s * .5f;
            FillScreenRect(c.x - h, c.y - h, c.x + h, c.y + h, p.color);
            continue;
        }
        Affine local = xf * Affine::TRS(p.pos, p.rotationDeg, {1, 1});
        float h = p.size * .5f;
        Quad(local, {-h, -h, h * 2, h * 2}, p.color, p.color, p.color, p.color);
    }
}

bool Renderer::SaveScreenshot(const std::string& path) {
    // Both are needed for the picture to be complete: an owed clear and the triangles still
    // waiting in the batch. It is meant to come before a presenting EndFrame, as SDL does not
    // promise the contents after a present.
    ApplyClear();
    Flush();
    Vec2 size = OutputSize();
    int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) {
        Log::Error(std::string("[Render] screenshot: no memory for the image: ") + SDL_GetError());
        return false;
    }
    bool ok = SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0;
    if (!ok) Log::Error(std::string("[Render] screenshot: cannot read pixels: ") + SDL_GetError());
    std::string error;
    if (ok && !WritePng(path, w, h, static_cast<const uint8_t*>(shot->pixels), static_cast<size_t>(shot->pitch), error)) {
        Log::Error("[Render] screenshot: cannot write " + path + ": " + error);
        ok = false;
    }
    // Reached whether or not the reading and writing worked, so the surface is freed on each path
    // after its creation.
    SDL_FreeSurface(shot);
    if (ok) Log::Info("[Render] screenshot written: " + path);
    return ok;
}

// The buffer must have room for w * h * 4 bytes; rows follow each other without padding. On
// failure its contents are not to be used.
bool Renderer::ReadPixels(int x, int y, int w, int h, uint8_t* rgba) {
    ApplyClear();
    Flush();
    SDL_Rect r{x, y, w, h};
    if (SDL_RenderReadPixels(sdl_, &r, SDL_PIXELFORMAT_RGBA32, rgba, w * 4) == 0) return true;
    Log::Error(std::string("[Render] cannot read pixels: ") + SDL_GetError());
    return false;
}

Color Renderer::ReadPixel(int x, int y) {
    ApplyClear();
    Flush();
    uint8_t px[4] = {0, 0, 0, 0};
    SDL_Rect r{x, y, 1, 1};
    // A failed read gives the clear colour, which the caller cannot tell from a transparent pixel.
    if (SDL_RenderReadPixels(sdl_, &r, SDL_PIXELFORMAT_RGBA32, px, 4) != 0) return Color::Clear();
    return Color::FromRGBA8(px[0], px[1], px[2], px[3]);
}

bool RenderToPng(const DrawList& list, int width, int height, const std::string& path, Color clear,
                 SpriteRegistry& sprites, FontLibrary& fonts) {
    auto window = Window::Offscreen(width, height);
    if (!window) return false;  // logged
    Renderer r(window->Sdl(), sprites, fonts);
    r.BeginFrame(clear);
    r.Draw(list);
    // Read before EndFrame, which is told not to present. The frame is ended even when the file
    // could not be written, so the shared sprite registry still gets its trimming.
    bool ok = r.SaveScreenshot(path);
    r.EndFrame(false);
    return ok;
}

std::optional<SpriteImage> RenderToImage(const DrawList& list, int width, int height, std::optional<Rect> area,
                                         Color clear, SpriteRegistry& sprites, FontLibrary& fonts) {
    auto window = Window::Offscreen(width, height);
    if (!window) return std::nullopt;  // logged
    Renderer r(window->Sdl(), sprites, fonts);
    r.BeginFrame(clear);
    r.Draw(list);
    Rect full{0, 0, float(width), float(height)};
    Rect want = area.value_or(full);
    // The area is widened to whole pixels and cut to the screen: x -5.5 with width 20 ends at 14.5
    // and gives columns 0 to 14.
    int x0 = std::max(0, int(std::floor(want.x))), y0 = std::max(0, int(std::floor(want.y)));
    int x1 = std::min(width, int(std::ceil(want.x + want.w))), y1 = std::min(height, int(std::ceil(want.y + want.h)));
    // Nothing is left of the area. The check comes before the image is sized, since a negative
    // width or height would become a huge allocation.
    if (x1 <= x0 || y1 <= y0) {
        Log::Warning("[Render] capture: the area lies outside the screen");
        r.EndFrame(false);
        return std::nullopt;
    }
    SpriteImage image;
    image.width = x1 - x0;
    image.height = y1 - y0;
    image.rgba.resize(size_t(image.width) * size_t(image.height) * 4);
    bool ok = r.ReadPixels(x0, y0, image.width, image.height, image.rgba.data());
    r.EndFrame(false);
    if (!ok) return std::nullopt;
    return image;
}

}  // namespace eng

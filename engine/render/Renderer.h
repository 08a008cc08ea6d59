// Draws a DrawList with an SDL_Renderer (a window's, or the software renderer on an offscreen
// surface) and writes PNG screenshots.
//
// Usage:
//   auto window = eng::Window::Offscreen(720, 1280);        // or eng::Window::Open({...})
//   eng::Renderer renderer(window->Sdl());                  // default sprites and fonts; destroy before the window
//   eng::DrawList list;                                     // plain data, built without SDL
//   list.SetSort(/*layer*/ 0, /*order*/ 0);                 // sorting layer, order in layer
//   list.SetTransform(eng::Affine::TRS({360, 640}, 0, {1, 1}));  // local -> screen pixels
//   list.SetClip(std::nullopt);                             // or a screen Rect: masks the next commands
//   list.AddRounded({-200, -150, 400, 300}, 24, panelColor);
//   list.AddImage(eng::SpriteRegistry::Default().Get("coin"), {-32, -32, 64, 64});
//   list.Add(eng::Sprite{panelId, rect, tint, /*sliced*/ true});
//   list.Add(eng::FilledImage{ringId, rect, tint, 0.7f, eng::FillMethod::Radial});
//   eng::TextStyle st; st.fontSize = 36; st.hAlign = eng::HAlign::Center;
//   auto& t = list.AddText("Très <color=yellow>bien</color> <sprite index=0>", {-200, -40, 400, 80}, st);
//   std::get<eng::TextRun>(t.payload).inlineSprites = {coinId};  // (the reference dies with the next Add)
//   list.Add(eng::Polyline{{{0, 0}, {100, 50}}, 6, red, blue});   // any payload, with the current state
//
//   renderer.BeginFrame(clearColor);
//   renderer.Draw(list);                                   // in (layer, order, sequence) order
//   renderer.SaveScreenshot("shot.png");                   // optional, before EndFrame
//   renderer.EndFrame();                                   // present, cache housekeeping
//   window->PollEvents(events); window->Pace();            // windowed: input, 60 fps
//
// Layout without drawing: eng::TextLayout::Layout / PreferredSize with eng::FontLibrary::Default()
// as the metrics; native sprite sizes: SpriteRegistry::NativeSize.
//
// Headless runs need none of this: build no Window and no Renderer, and skip building the
// draw list. For a screenshot, build the list of that frame only and call
// RenderToPng(list, width, height, path) (software renderer on a surface, no video driver).
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/render/BlendFill.h"
#include "engine/render/DrawList.h"
#include "engine/render/OpaqueInterior.h"
#include "engine/render/RadialFill.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/render/TextCache.h"
#include "engine/text/FontLibrary.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Surface;
struct SDL_Color;
struct SDL_Rect;
struct SDL_FRect;

namespace eng {

class Renderer {
public:
    explicit Renderer(SDL_Renderer* sdl, SpriteRegistry& sprites = SpriteRegistry::Default(),
                      FontLibrary& fonts = FontLibrary::Default());
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Offscreen, the clear itself waits for the frame's first Draw (or EndFrame, or a read-back),
    // and is left out when that Draw starts with a picture over the whole screen: anything drawn
    // with SDL directly goes after a Draw.
    void BeginFrame(Color clear = Color::Black());
    void Draw(const DrawList& list);
    // Presents (unless told not to) and ages the text cache.
    void EndFrame(bool present = true);

    // The current frame as PNG (call after Draw, before EndFrame). False with a log line on failure.
    bool SaveScreenshot(const std::string& path);
    // RGBA rows of an output rectangle into `rgba` (w * h * 4 bytes). False with a log line on failure.
    bool ReadPixels(int x, int y, int w, int h, uint8_t* rgba);
    // RGBA of one output pixel (tests).
    Color ReadPixel(int x, int y);

    Vec2 OutputSize() const;
    SDL_Renderer* Sdl() const { return sdl_; }
    TextCache& Texts() { return texts_; }
    SpriteRegistry& Sprites() { return sprites_; }

    struct Stats {
        int commands = 0;
        int geometryBatches = 0;
        int copies = 0;
        int fills = 0;
    };
    const Stats& FrameStats() const { return stats_; }

private:
    struct Batch;
    void DrawOne(const eng::DrawCommand& cmd);
    // The frame's clear, if it still waits (see BeginFrame).
    void ApplyClear();
    void SetClip(const std::optional<Rect>& clip);
    void Flush();
    // The sprite's texture (or its grey-toned twin); the placeholder's for an unknown id.
    SDL_Texture* TextureOf(SpriteId id, bool grey = false);
    // Appends a triangle batch; flushes first when the texture changes.
    void Begin(SDL_Texture* tex);
    int Vertex(Vec2 screen, Color c, Vec2 uv = {});
    void Tri(int a, int b, int c);
    // Convex fill with a one-pixel alpha fringe for clean edges (screen-space outline).
    void FillConvex(const std::vector<Vec2>& outline, Color c);
    void Quad(const Affine& xf, const Rect& local, Color c0, Color c1, Color c2, Color c3);  // tl, tr, br, bl
    void TexturedQuad(SDL_Texture* tex, const Affine& xf, const Rect& local, const Rect& uv, Color tint);
    // An unscaled copy of a whole texture with its top left at whole pixel (x, y): its opaque
    // middle without blending when the tint is opaque, the rim around it blended.
    void CopySplit(SDL_Texture* tex, int width, int height, const PixelRect& opaque, int x, int y, Color tint);
    // The screen pixels the command surely replaces with opaque ones of its own (empty when that is
    // not known): what is drawn before it there never shows.
    PixelRect OpaqueCover(const eng::DrawCommand& cmd);
    // A readable texture's pixels, locked, for a copy drawn here into the offscreen surface with
    // SDL's own arithmetic, and the clip the copy keeps to; false (nothing locked) when SDL's own
    // copy is the one to take. The caller unlocks the texture.
    struct DirectSource {
        const uint32_t* pixels = nullptr;
        int pitch = 0, width = 0, height = 0;
        PixelClip clip;
    };
    bool LockDirect(SDL_Texture* tex, SDL_Color tint, DirectSource& out);
    // The same for a draw that keeps SDL's generic arithmetic whatever the tint.
    bool LockSource(SDL_Texture* tex, DirectSource& out);
    // The triangle batch drawn here (see the definition); false (nothing drawn) when it is SDL's.
    bool DirectQuads();
    // CopySplit drawn here from the texture's pixels; false (nothing drawn) when SDL's copy is the
    // one to take.
    bool DirectSplit(SDL_Texture* tex, int width, int height, const PixelRect& opaque, int x, int y, SDL_Color tint);
    // Blit's copy of src to dst drawn here when SDL's would be unscaled, or resized and unclipped;
    // false (nothing drawn) else.
    bool BlitDirect(SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color tint);
    // The window `from` of a locked picture resized smoothly to w x h by SDL, at the top left of a
    // scratch surface kept for it; nullptr when that fails.
    const SDL_Surface* Stretch(const DirectSource& d, const SDL_Rect& from, int w, int h);
    // A whole texture drawn at exactly its own size by an axis-aligned transform, as CopySplit;
    // false (nothing drawn) for any other case.
    bool CopyUnscaled(SDL_Texture* tex, int width, int height, const PixelRect& opaque, const Affine& xf,
                      const Rect& local, Color tint);
    // Axis-aligned textured rect in local space: RenderCopy when the transform allows it.
    void Blit(SDL_Texture* tex, Vec2 texSize, const Affine& xf, const Rect& local, const Rect& srcPx, Color tint,
              bool flipX = false, bool flipY = false, bool snap = false);

    // Axis-aligned fast paths (fills and unscaled blits; the software renderer's triangles are slow).
    void FillScreenRect(float x0, float y0, float x1, float y1, Color c);
    // An antialiased disc of this whole pixel radius, ready to copy in colour `c`: pre-tinted when
    // opaque (the software renderer blits those several times faster), else colour-modulated.
    // nullptr when the radius is out of range.
    SDL_Texture* DiscTexture(int radius, Color c);
    bool FastRounded(const Affine& xf, const Rect& r, float radius, Color c);
    bool FastEllipse(const Affine& xf, const Ellipse& e);
    bool FastGradient(const Affine& xf, const Gradient& g);

    // A sprite drawn at a steady size other than its own gets a resampled copy at that size:
    // sharper when shrunk, and an unscaled copy is the software renderer's fastest path.
    bool BlitResized(SpriteId id, const SpriteInfo& info, const Affine& xf, const Rect& r, Color tint);

    // Plain-colour sprites ("white" tinted, flat panels) are fills: no texture, no blending of
    // an opaque colour. The colour of a sprite whose pixels are all one colour, else nullopt.
    std::optional<Color> UniformColour(SpriteId id, const SpriteInfo& info);
    void FillSpriteRect(const Affine& xf, const Rect& local, Color c);
    // A 9-slice sprite drawn at a steady size has its nine pieces put together once at that size
    // and colour; it is then one uncoloured copy (the software renderer's fast path).
    bool BlitSlicedCached(SpriteId id, const SpriteInfo& info, const Affine& xf, const eng::Sprite& s, Color tint);
    // Where such a panel lands: its nine pieces' whole-pixel edges on the screen, and its cache key.
    struct SlicedKey;
    struct SlicedPlace;
    static SlicedPlace PlaceSliced(SpriteId id, const SpriteInfo& info, const Affine& xf, const eng::Sprite& s,
                                   Color tint);

    void DrawSprite(const Affine& xf, const eng::Sprite& s);
    void DrawSpriteWith(SDL_Texture* tex, SpriteId id, const SpriteInfo& info, const Affine& xf, const eng::Sprite& s,
                        Color tint, bool mayResize);
    void DrawFilled(const Affine& xf, const FilledImage& f);
    // A radial fill shown unrotated: cut on the CPU at its pixel size, antialiased. False when
    // it cannot be drawn that way.
    bool DrawRadialSmooth(const Affine& xf, const FilledImage& f);
    void DrawFilledWith(SDL_Texture* tex, Vec2 ts, const Affine& xf, const FilledImage& f, Color tint);
    void DrawText(const Affine& xf, const TextRun& t);
    void DrawPolyline(const Affine& xf, const Polyline& p);
    void DrawParticles(const Affine& xf, const Particles& p);

    SDL_Renderer* sdl_;
    SpriteRegistry& sprites_;
    FontLibrary& fonts_;
    TextCache texts_;
    struct TextureSlot {
        SDL_Texture* texture = nullptr;
        uint32_t version = 0;
        PixelRect opaque;
        uint64_t lastUsed = 0;
        size_t bytes = 0;
    };
    void DropTexture(TextureSlot& slot);
    size_t textureBytes_ = 0;
    std::vector<TextureSlot> textures_, greyTextures_;
    struct Disc {
        std::vector<uint8_t> coverage;
        SDL_Texture* white = nullptr;
    };
    struct TintedDisc {
        SDL_Texture* texture = nullptr;
        uint64_t lastUsed = 0;
        bool pending = false;  // translucent, seen once: baked if seen again on the next frame
    };
    std::map<int, Disc> discs_;
    std::map<uint64_t, TintedDisc> tintedDiscs_;  // by radius and colour
    struct Resized {
        SDL_Texture* texture = nullptr;  // nullptr: seen once, made when seen again next frame
        uint32_t version = 0;
        uint64_t lastUsed = 0;
        size_t bytes = 0;
        PixelRect opaque;  // copied without blending when the tint is opaque
    };
    std::unordered_map<uint64_t, Resized> resized_;  // by sprite id and pixel size
    struct SlicedKey {
        int sprite, w, h, left, top, right, bottom;
        uint32_t rgb;
        bool operator==(const SlicedKey&) const = default;
    };
    struct SlicedPlace {
        int dx[4], dy[4];
        SlicedKey key;
    };
    struct SlicedKeyHash {
        size_t operator()(const SlicedKey& k) const;
    };
    std::unordered_map<SlicedKey, Resized, SlicedKeyHash> sliced_;
    size_t resizedBytes_ = 0;  // resized and sliced copies together
    SDL_Surface* stretch_ = nullptr;       // scratch for copies resized smoothly before they are blended
    std::optional<uint32_t> pendingClear_;  // R, G, B, A from the high byte down
    struct Uniform {
        uint32_t version = 0;
        bool known = false;
        std::optional<Color> colour;
    };
    std::vector<Uniform> uniform_;  // by sprite id
    std::vector<SpriteId> pendingScratch_;
    std::vector<PixelRect> hiddenScratch_;  // by place in the frame's order: what a later opaque copy replaces
    PixelRect hidden_;                      // that of the command being drawn: its copies drawn here leave it out
    uint64_t frame_ = 0;
    std::unique_ptr<Batch> batch_;
    std::unique_ptr<RadialFillCache> radial_;
    std::optional<Rect> clip_;
    SDL_Surface* direct_ = nullptr;  // an offscreen target we may write into (translucent fills)
    bool software_ = false;          // drawing into an offscreen surface: textures are made readable
    Stats stats_;
};

// Renders one list into an offscreen surface of `size` and writes it as PNG (headless shots).
bool RenderToPng(const DrawList& list, int width, int height, const std::string& path,
                 Color clear = Color::Black(), SpriteRegistry& sprites = SpriteRegistry::Default(),
                 FontLibrary& fonts = FontLibrary::Default());

// Renders one list offscreen at `width` x `height` and reads back `area` (screen pixels from the
// top left, clipped to the surface; the whole surface when unset). Null, with a log line, when
// nothing can be drawn or the area is empty.
std::optional<SpriteImage> RenderToImage(const DrawList& list, int width, int height,
                                         std::optional<Rect> area = std::nullopt, Color clear = Color::Black(),
                                         SpriteRegistry& sprites = SpriteRegistry::Default(),
                                         FontLibrary& fonts = FontLibrary::Default());

}  // namespace eng

/*
 * Builds a frame's draw list from the scene and holds the Draw methods of the graphics and world
 * renderers. BuildFrame walks the nodes and, for each, emits its canvas graphics first and its
 * world renderers second. It sets the list's transform, sort and clip before calling Draw, so the
 * Draw methods mostly just add commands under that state. Those that need another transform pass
 * it with the command and leave the list's own state alone, which the next component on the node
 * relies on.
 */
#include "engine/ui/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTraversal.h"
#include "engine/world/Camera.h"
#include "engine/world/LineRenderer.h"
#include "engine/world/ParticleSystem.h"
#include "engine/world/SpriteRenderer.h"

namespace eng {
namespace {

// Multiplies channel by channel, so a white tint changes nothing; the extra factor applies to
// alpha only.
Color Mul(Color a, Color b, float alpha) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a * alpha}; }

}  // namespace

void UiRenderer::BuildFrame(DrawList& list) {
    list.Clear();
    SpriteRegistry& sprites = SpriteRegistry::Default();
    Camera* cam = Camera::main();  // once per frame: looking it up walks the whole tree
    // Without a main camera the identity is used, so world units are taken as screen pixels.
    const Affine mainW2S = cam ? cam->WorldToScreenMatrix() : Affine{};
    WalkUi([&](const UiVisit& v) {
        Node* n = v.node;
        if (v.canvas) {
            // This also skips the node's own world renderers, while the walk still goes on.
            if (v.group.alpha <= 0) return true;  // children may ignore parent groups
            // A hidden mask suppresses the canvas graphics on this node only; its world renderers
            // below are still drawn.
            bool hideOwn = v.maskHidden;
            bool first = true;
            for (auto& comp : n->components()) {
                if (!(comp->kinds() & ComponentKind::kGraphic) || comp->destroyed()) continue;
                auto* g = static_cast<const Graphic*>(comp.get());
                if (!g->enabled() || hideOwn) continue;
                // Set once for the node, when its first visible graphic turns up, and shared by
                // the graphics after it.
                if (first) {
                    list.SetTransform(v.worldToScreen * n->WorldMatrix() * UiDrawContext::kFlipY);
                    list.SetSort(v.layer, v.order);
                    list.SetClip(v.clip);
                    first = false;
                }
                UiDrawContext ctx{list, sprites, v.worldToScreen, v.group.alpha};
                g->Draw(ctx);
            }
        }
        for (auto& comp : n->components()) {
            if (!(comp->kinds() & ComponentKind::kWorldRenderer) || comp->destroyed()) continue;
            auto* r = static_cast<const WorldRenderer*>(comp.get());
            if (!r->enabled()) continue;
            Affine w2s = v.canvas ? v.worldToScreen : mainW2S;
            int layer = r->sortingLayerID();
            // Under an overlay canvas the layer is shifted by the overlay offset, since the
            // renderer's own layer does not include it.
            if (v.canvas && v.overlay) layer += Canvas::kOverlayLayerOffset;
            list.SetTransform(w2s);
            list.SetSort(layer, r->sortingOrder);
            // Clears the clip that an earlier graphic may have left, so world renderers are drawn
            // unclipped.
            list.SetClip(std::nullopt);
            UiDrawContext ctx{list, sprites, w2s, v.canvas ? v.group.alpha : 1.f};
            r->Draw(ctx);
        }
        return true;
    });
    // The last node's clip must not carry over to commands added after the walk.
    list.SetClip(std::nullopt);
}

Color UiRenderer::ClearColor() {
    Camera* cam = Camera::main();
    return cam ? cam->backgroundColor : Color::Black();
}

void UiRenderer::DrawFrame(Renderer& renderer, DrawList& scratch) {
    renderer.BeginFrame(ClearColor());
    BuildFrame(scratch);
    renderer.Draw(scratch);
}

// --- Canvas graphics ---

void Image::Draw(UiDrawContext& ctx) const {
    Color c = Mul(color, tint, ctx.alpha);
    if (c.a <= 0) return;
    Rect r = UiDrawContext::Down(DrawRect());
    SpriteId id = sprite.empty() ? kNoSprite : ctx.sprites.Get(sprite);
    if (type == Type::Filled) {
        eng::FillMethod m = fillMethod == FillMethod::Horizontal ? eng::FillMethod::Horizontal
                            : fillMethod == FillMethod::Vertical ? eng::FillMethod::Vertical
                                                                 : eng::FillMethod::Radial;
        FilledImage f{id, r, c, Clamp01(fillAmount), m};
        f.greyscale = greyscale;
        if (m == eng::FillMethod::Radial) {
            static constexpr float kOriginDeg[4] = {180, 90, 0, 270};  // bottom, right, top, left
            // The mask keeps the index within the four entries: an origin of 5 reads entry 1, the
            // right side at 90 degrees.
            f.radialStartDeg = kOriginDeg[fillOrigin & 3];
            f.clockwise = fillClockwise;
        }
        // For straight fills, origin 1 means starting from the far edge; radial fills have already
        // turned their origin into a start angle.
        if (fillOrigin != 1 || m == eng::FillMethod::Radial) {
            ctx.list.Add(f);
        } else {
            // Filling from the far edge: the same fill, mirrored about the rect's centre.
            Vec2 ctr = r.Center();
            // Mirroring maps x to 2 * centre - x. For a rect from 10 to 110 the centre is 60, so
            // 10 and 110 swap places and the fill grows from the other side.
            Affine flip = m == eng::FillMethod::Horizontal ? Affine{-1, 0, 0, 1, 2 * ctr.x, 0} : Affine{1, 0, 0, -1, 0, 2 * ctr.y};
            const auto& st = ctx.list.Current();
            // The flip is applied before the current transform, in the rect's own space; sort and
            // clip are passed on because this overload takes them explicitly.
            ctx.list.Add(f, st.transform * flip, SortKey{st.layer, st.order}, st.clip);
        }
    } else if (id == kNoSprite) {
        ctx.list.AddRect(r, c);
    } else {
        // The scale is the inverse of the multiplier: 2 gives .5, while zero or less falls back to
        // 1.
        float k = pixelsPerUnitMultiplier > 0 ? 1 / pixelsPerUnitMultiplier : 1.f;
        eng::Sprite sp{id, r, c, type == Type::Sliced || type == Type::Tiled, k};
        sp.greyscale = greyscale;
        ctx.list.Add(sp);
    }
}

void RawImage::Draw(UiDrawContext& ctx) const {
    Color c = Mul(color, tint, ctx.alpha);
    if (c.a <= 0) return;
    Rect r = UiDrawContext::Down(rect());
    if (texture.empty()) {
        ctx.list.AddRect(r, c);
        return;
    }
    const SpriteId id = ctx.sprites.Get(texture);
    if (uvRect.x == 0 && uvRect.y == 0 && uvRect.w == 1 && uvRect.h == 1) {
        ctx.list.Add(eng::Sprite{id, r, c});
        return;
    }
    // An empty or negative window draws nothing, and this keeps the divisions by uvRect.w and
    // uvRect.h below valid.
    if (uvRect.w <= 0 || uvRect.h <= 0) return;
    // The texture repeats: the window is drawn as pieces that wrap around (and repeat when it is
    // wider than the texture).
    auto pieces = [](float offset, float size) {
        std::vector<std::pair<float, float>> out;  // (start, length) in the texture
        // Taking away the floor brings any offset into the texture, so -.25 starts at .75. An
        // offset of .75 with size 1.5 then gives (.75, .25), (0, 1) and (0, .25).
        float a = offset - std::floor(offset), left = size;
        // The small threshold drops slivers left by rounding, and the cap bounds the work at 16
        // pieces per axis, 256 in all.
        while (left > 1e-5f && out.size() < 16) {
            float len = std::min(left, 1 - a);
            out.push_back({a, len});
            left -= len;
            a = 0;
        }
        return out;
    };
    float along = 0;
    for (auto [u, uw] : pieces(uvRect.x, uvRect.w)) {
        float down = 0;
        for (auto [v, vh] : pieces(uvRect.y, uvRect.h)) {
            // Each piece takes the share of the rect that it has of the window: with a rect 200
            // wide and a window 2 wide, a piece starting 1 along sits 100 to the right.
            eng::Sprite piece{id, {r.x + r.w * along / uvRect.w, r.y + r.h * down / uvRect.h, r.w * uw / uvRect.w,
                                   r.h * vh / uvRect.h},
                              c};
            piece.uv = {u, v, uw, vh};
            if (piece.rect.w > 0 && piece.rect.h > 0) ctx.list.Add(piece);
            down += vh;
        }
        along += uw;
    }
}

void Text::Draw(UiDrawContext& ctx) const {
    if (text.empty()) return;
    TextStyle st = Style();
    // Style leaves out tint and group alpha, so the colour is replaced here.
    st.color = Mul(color, tint, ctx.alpha);
    if (st.color.a <= 0) return;
    TextRun run{text, UiDrawContext::Down(rect()), st, {}};
    // Pushed in list order, so <sprite index=N> keeps pointing at the N-th name.
    for (auto& name : inlineSprites) run.inlineSprites.push_back(ctx.sprites.Get(name));
    ctx.list.Add(std::move(run));
}

// --- World renderers ---

void SpriteRenderer::Draw(UiDrawContext& ctx) const {
    Color c = color.WithAlpha(color.a * ctx.alpha);
    if (c.a <= 0 || sprite.empty()) return;
    // Read right to left: undo the y-down rect, place it in the world, then map it to the screen.
    // The list's current transform covers only the last step.
    Affine xf = ctx.worldToScreen * node()->WorldMatrix() * UiDrawContext::kFlipY;
    eng::Sprite s{ctx.sprites.Get(sprite), UiDrawContext::Down(LocalBounds()), c, drawMode == DrawMode::Sliced,
                  pixelsPerUnit > 0 ? 1 / pixelsPerUnit : .01f};
    s.flipX = flipX;
    s.flipY = flipY;
    ctx.list.Add(s, xf, SortKey{ctx.list.Current().layer, ctx.list.Current().order});
}

void LineRenderer::Draw(UiDrawContext& ctx) const {
    auto pts = WorldPoints();
    // The points are already in world space, so the list's transform is enough; fewer than two
    // make no line.
    if (pts.size() < 2) return;
    Polyline line{std::move(pts), startWidth * widthMultiplier, startColor.WithAlpha(startColor.a * ctx.alpha),
                  endColor.WithAlpha(endColor.a * ctx.alpha), loop};
    if (endWidth != startWidth) line.endWidth = endWidth * widthMultiplier;
    ctx.list.Add(std::move(line));
}

void TrailRenderer::Draw(UiDrawContext& ctx) const {
    auto pts = Points();
    if (pts.size() < 2) return;
    Polyline line{std::move(pts), startWidth * widthMultiplier, startColor.WithAlpha(startColor.a * ctx.alpha),
                  endColor.WithAlpha(endColor.a * ctx.alpha), false};
    // The end width is filled in only when the trail tapers; otherwise the command carries the
    // single width.
    if (endWidth != startWidth) line.endWidth = endWidth * widthMultiplier;
    ctx.list.Add(std::move(line));
}

void ParticleSystem::Draw(UiDrawContext& ctx) const {
    if (particles_.empty()) return;
    Particles out;
    out.shape = shape == Shape::Square ? Particles::Shape::Square : Particles::Shape::Circle;
    out.particles.reserve(particles_.size());
    bool local = simulationSpace == SimulationSpace::Local;
    // Local particles move with the node; world ones keep their positions, so the matrix stays the
    // identity.
    Affine m = local ? node()->WorldMatrix() : Affine{};
    Vec2 ls = node()->lossyScale();
    // A particle has one size, so the larger axis scale is used: a scale of (2, -3) gives 3.
    float k = local ? std::max(std::abs(ls.x), std::abs(ls.y)) : 1.f;
    for (auto& p : particles_) {
        float t = Clamp01(p.age / p.lifetime);
        Color c = p.color;
        if (colorOverLifetime) c = Mul(c, colorOverLifetime(t), 1);
        // With fadeOut, alpha falls in step with age: a quarter through its life, a particle keeps
        // .75 of it.
        c.a *= ctx.alpha * (fadeOut ? 1 - t : 1.f);
        // The size runs from full to endSizeMultiplier: 10 with k = 2 and an end of 0 is 20 at
        // birth and 10 halfway.
        out.particles.push_back({m.Apply(p.position), p.size * k * Lerp(1, endSizeMultiplier, t), c, p.rotation});
    }
    ctx.list.Add(std::move(out));
}

}  // namespace eng

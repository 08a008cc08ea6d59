/*
 * Works out which canvas governs a node, how it sorts, which camera draws it, and how a root
 * canvas is sized and placed to fill the screen. Most answers come from walking up the parents
 * past disabled canvases: render mode, camera and scale are taken from the root, sorting from the
 * nearest canvas that overrides it. Nothing is cached here, so reparenting or disabling a canvas
 * shows in the next call. The scale factor and the inherited group state are computed here as
 * well.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/SortingLayer.h"
#include "engine/ui/UiSystem.h"
#include "engine/world/Camera.h"

namespace eng {

// The search includes `n` itself; callers that want the canvas above pass the parent.
Canvas* CanvasOf(const Node* n) {
    for (; n; n = n->parent())
        if (auto* c = n->GetComponent<Canvas>(); c && c->enabled()) return c;
    return nullptr;
}

// The first canvas brings the UI hooks in, so no app or test can forget them.
void Canvas::Awake() { UiSystem::Install(); }

bool Canvas::isRootCanvas() const { return !node()->parent() || !CanvasOf(node()->parent()); }

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    // Doesn't stop at the first hit: the last enabled canvas found on the way up is the topmost.
    for (Node* n = node()->parent(); n; n = n->parent())
        if (auto* c = n->GetComponent<Canvas>(); c && c->enabled()) root = c;
    return root;
}

// CanvasOf can't return null in this loop, because a canvas that isn't a root has an enabled one
// above it.
const Canvas* Canvas::SortingCanvas() const {
    const Canvas* c = this;
    while (!c->isRootCanvas() && !c->overrideSorting) c = CanvasOf(c->node()->parent());
    return c;
}

int Canvas::sortingLayerID() const { return SortingCanvas()->SortingLayerValue(); }

int Canvas::SortingLayerValue() const { return layer_.Of(sortingLayerName); }

int Canvas::EffectiveLayer() const {
    int layer = sortingLayerID();
    // Without a camera the canvas counts as an overlay and its layer is shifted by the offset.
    // That includes a camera-space canvas with no camera assigned.
    return RenderCamera() ? layer : layer + kOverlayLayerOffset;
}

int Canvas::EffectiveOrder() const { return SortingCanvas()->sortingOrder; }

float Canvas::scaleFactor() const {
    Canvas* root = rootCanvas();
    auto* scaler = root->node()->GetComponent<CanvasScaler>();
    return scaler && scaler->enabled() ? scaler->scaleFactor() : 1.f;
}

Camera* Canvas::RenderCamera() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    if (Camera* c = root->worldCamera.get()) return c;
    return root->renderMode == RenderMode::WorldSpace ? Camera::main() : nullptr;
}

Affine Canvas::WorldToScreenMatrix() const {
    if (Camera* cam = RenderCamera()) return cam->WorldToScreenMatrix();
    // Overlay units are pixels with y upwards, so y is flipped: on a screen 720 high, y 700
    // becomes 20.
    return Affine{1, 0, 0, -1, 0, float(Screen::height)};
}

void Canvas::UpdateRootTransform() {
    if (!isRootCanvas() || renderMode == RenderMode::WorldSpace) return;
    Node* n = node();
    float k = scaleFactor();
    // Keeps the division below from failing when the scale is zero or negative.
    if (k <= 0) k = 1;
    Vec2 screen = Screen::size();
    Vec2 size = screen / k;
    if (auto* scaler = n->GetComponent<CanvasScaler>(); scaler && scaler->maxAspect > 0 && size.y > 0)
        size.x = std::min(size.x, size.y * scaler->maxAspect);
    Vec2 worldCenter;
    float worldScale = k, worldRotation = 0, z = 0;
    if (Camera* cam = RenderCamera()) {
        Vec3 p = cam->node()->position();
        worldCenter = p.xy();
        // Converts pixels to world units: with k 2 and 100 pixels per unit the scale is 0.02, so
        // one canvas unit covers 2 pixels.
        worldScale = k / cam->PixelsPerUnit();
        worldRotation = cam->node()->rotation();
        z = p.z + planeDistance;
    } else {
        worldCenter = screen * .5f;
    }
    n->pivot = {.5f, .5f};
    n->anchorMin = n->anchorMax = {.5f, .5f};
    Vec2 parentScale = n->parent() ? n->parent()->lossyScale() : Vec2{1, 1};
    float parentRotation = n->parent() ? n->parent()->rotation() : 0.f;
    // Divides out the parent's scale, and below its rotation, so the canvas matches the screen
    // wherever its node hangs. A zero parent scale can't be undone and is ignored.
    n->localScale = {parentScale.x != 0 ? worldScale / parentScale.x : worldScale,
                     parentScale.y != 0 ? worldScale / parentScale.y : worldScale, 1};
    n->localRotation = worldRotation - parentRotation;
    n->SetSize(size);
    n->SetPosition({worldCenter.x, worldCenter.y, z});
}

float CanvasScaler::ScaleFactorFor(Vec2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return constantScaleFactor > 0 ? constantScaleFactor : 1.f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.f;
    float m = Clamp01(matchWidthOrHeight);
    // Blends in log space so that opposite ratios cancel: twice the reference width and half its
    // height give 1 and -1, and a match of 0.5 yields a factor of 1. The test above keeps zero
    // sizes out of the division and the logarithm.
    float lw = std::log2(screen.x / referenceResolution.x), lh = std::log2(screen.y / referenceResolution.y);
    return std::exp2(Lerp(lw, lh, m));
}

float CanvasScaler::scaleFactor() const { return ScaleFactorFor(Screen::size()); }

// Goes from the node upwards, multiplying alpha (0.5 inside 0.5 gives 0.25); a single false turns
// a flag off for good.
GroupState GroupStateOf(const Node* n) {
    GroupState s;
    for (; n; n = n->parent()) {
        for (auto* g : n->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            s.alpha *= g->alpha;
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
            // Returns after this group's own values are counted, so only the groups beyond it are
            // ignored.
            if (g->ignoreParentGroups) return s;
        }
    }
    return s;
}

}  // namespace eng

/*
 * Connects the UI to the engine: Install adds a refresh system and the screen-rect hook. Refresh
 * places root canvases, then fits screen covers, then rebuilds layouts; queries also call it
 * directly to get current rects.
 */
#include "engine/ui/UiSystem.h"

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScreenCover.h"
#include "engine/ui/UiTraversal.h"
#include "engine/world/SpriteRenderer.h"

namespace eng {
namespace {
bool g_installed = false;

void PlaceCanvases(Node* n) {
    if (!n->activeInHierarchy()) return;
    if (auto* c = n->GetComponent<Canvas>(); c && c->enabled() && c->isRootCanvas()) {
        c->UpdateRootTransform();
        return;  // nested canvases follow their root
    }
    for (auto& ch : n->children()) PlaceCanvases(ch.get());
}
}  // namespace

void UiSystem::Install() {
    EventSystem::Install();
    // The event system's Install runs on each call, but the steps below run once, or each repeat
    // would add another refresh.
    if (g_installed) return;
    g_installed = true;
    Engine& e = Engine::Instance();
    e.AddSystem([] { Refresh(); });
    e.screenRect = [](const Node& n) {
        // World sprites have no rect of their own: their sprite's bounds stand in.
        if (!CanvasOf(&n))
            if (auto* sr = n.GetComponent<SpriteRenderer>(); sr && n.size() == Vec2{})
                return TransformBounds(LocalToScreen(&n), sr->LocalBounds());
        return ScreenRectOf(&n);
    };
}

void UiSystem::Reset() {
    Input::Reset();
    EventSystem::Reset();
}

void UiSystem::Refresh() {
    auto roots = Engine::Instance().roots();
    for (auto& r : roots) PlaceCanvases(r.get());
    ScreenCover::FitAll();
    LayoutRebuilder::RebuildAll();
}

}  // namespace eng

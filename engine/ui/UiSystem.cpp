#include "engine/ui/UiSystem.h"

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UiTraversal.h"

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
    if (g_installed) return;
    g_installed = true;
    Engine& e = Engine::Instance();
    e.AddSystem([] { Refresh(); });
    e.screenRect = [](const Node& n) { return ScreenRectOf(&n); };
}

void UiSystem::Reset() {
    Input::Reset();
    EventSystem::Reset();
}

void UiSystem::Refresh() {
    auto roots = Engine::Instance().roots();
    for (auto& r : roots) PlaceCanvases(r.get());
    LayoutRebuilder::RebuildAll();
}

}  // namespace eng

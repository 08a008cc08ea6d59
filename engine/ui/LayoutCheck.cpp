#include "engine/ui/LayoutCheck.h"

#include <algorithm>
#include <cstdio>

#include "engine/Engine.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiQuery.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTraversal.h"

namespace eng::LayoutCheck {
namespace {

bool TakesRaycasts(const Node* n) {
    for (auto* g : n->GetComponents<Graphic>())
        if (g->enabled() && g->raycastTarget) return true;
    for (auto& ch : n->children())
        if (ch->activeInHierarchy() && TakesRaycasts(ch.get())) return true;
    return false;
}

bool Under(const Node* n, const std::vector<Node*>& roots) {
    if (roots.empty()) return true;
    for (Node* r : roots)
        if (r && (n == r || n->IsChildOf(r))) return true;
    return false;
}

Rect OnScreen(const Node* n) {
    return Engine::Instance().screenRect ? Engine::Instance().screenRect(*n) : ScreenRectOf(n);
}

std::string Box(const Rect& r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "[%.0f,%.0f %.0fx%.0f]", r.x, r.y, r.w, r.h);
    return buf;
}

}  // namespace

std::vector<Control> TappableControls(const Options& options) {
    UiSystem::Refresh();
    const float W = float(Screen::width), H = float(Screen::height), tol = options.tolerance;
    std::vector<Node*> order = UiQuery::Controls();  // topmost first
    std::vector<Control> out;
    WalkUi([&](const UiVisit& v) {
        if (!v.canvas || v.maskHidden) return true;
        if (v.group.alpha <= 0.01f || !v.group.blocksRaycasts || !v.group.interactable) return false;
        Node* n = v.node;
        if (!UiQuery::IsControl(n) || !UiQuery::IsInteractable(n) || !Under(n, options.roots) || !TakesRaycasts(n))
            return true;
        Rect r = OnScreen(n);
        if (v.clip) r = Intersect(r, *v.clip);
        if (r.w <= tol || r.h <= tol) return true;  // scrolled out of its view, or no size
        if (r.w >= W - tol && r.h >= H - tol) return true;  // a tap layer
        out.push_back({n, n->Path(), r});
        return true;
    });
    auto rank = [&](const Control& c) { return std::find(order.begin(), order.end(), c.node) - order.begin(); };
    std::stable_sort(out.begin(), out.end(), [&](const Control& a, const Control& b) { return rank(a) < rank(b); });
    return out;
}

std::vector<Issue> Check(const Options& options) {
    const float W = float(Screen::width), H = float(Screen::height), tol = options.tolerance;
    std::vector<Control> controls = TappableControls(options);
    std::vector<Issue> issues;
    for (size_t i = 0; i < controls.size(); ++i) {
        const Rect& r = controls[i].rect;
        if (r.x < -tol || r.y < -tol || r.x + r.w > W + tol || r.y + r.h > H + tol)
            issues.push_back({Issue::Kind::OffScreen, controls[i], {}});
    }
    for (size_t i = 0; i < controls.size(); ++i) {
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const Control &a = controls[i], &b = controls[j];
            if (a.node->IsChildOf(b.node) || b.node->IsChildOf(a.node)) continue;
            Rect both = Intersect(a.rect, b.rect);
            if (both.w > tol && both.h > tol) issues.push_back({Issue::Kind::Overlap, a, b});
        }
    }
    return issues;
}

std::string Issue::Describe() const {
    if (kind == Kind::OffScreen)
        return a.path + " " + Box(a.rect) + " lies outside the " + std::to_string(Screen::width) + "x" +
               std::to_string(Screen::height) + " screen";
    return a.path + " " + Box(a.rect) + " overlaps " + b.path + " " + Box(b.rect);
}

std::string Report(const std::vector<Issue>& issues) {
    std::string out;
    for (auto& i : issues) out += (out.empty() ? "" : "\n") + i.Describe();
    return out;
}

}  // namespace eng::LayoutCheck

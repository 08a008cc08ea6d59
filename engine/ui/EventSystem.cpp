/*
 * Turns the mouse state into pointer events once per frame. Process hit-tests the mouse position,
 * then sends exit and enter, press, drag, scroll and release in that order, all sharing one
 * PointerEventData that outlives the frame. The press stores which node took it and which may
 * drag, and later frames work from those handles until the release clears them. RaycastAll gathers
 * the hits on a walk of the UI and sorts them; dispatch uses just the first.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <functional>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTraversal.h"

namespace eng {
namespace {

struct EventState {
    bool installed = false;
    PointerEventData pointer;
    bool over = false;
};

EventState& S() {
    static EventState s;
    return s;
}

// A node counts as its own ancestor here. The result is null when either argument is null or the
// two share no root.
Node* CommonAncestor(Node* a, Node* b) {
    for (Node* x = a; x; x = x->parent())
        for (Node* y = b; y; y = y->parent())
            if (x == y) return x;
    return nullptr;
}

// Ancestors shared by the old and new hit get neither event, so moving between two children of one
// button does not make the button exit and enter again. Exits run while pointerEnter still names
// the old node, enters once it names the new one. When nothing is hit, the whole old chain exits.
void EnterExit(PointerEventData& p, Node* now) {
    Node* old = p.pointerEnter.get();
    if (old == now) return;
    Node* common = CommonAncestor(old, now);
    for (Node* n = old; n && n != common; n = n->parent())
        EventSystem::Execute<IPointerExitHandler>(n, [&](IPointerExitHandler& h) { h.OnPointerExit(p); });
    p.pointerEnter = Handle<Node>(now);
    for (Node* n = now; n && n != common; n = n->parent())
        EventSystem::Execute<IPointerEnterHandler>(n, [&](IPointerEnterHandler& h) { h.OnPointerEnter(p); });
}

void ProcessDrag(PointerEventData& p) {
    Node* drag = p.pointerDrag.get();
    if (!drag) return;
    bool moving = p.delta.x != 0 || p.delta.y != 0;
    // With the default threshold of 10, a press at (100, 100) becomes a drag at (106, 108),
    // exactly 10 pixels away, but not yet at (106, 107).
    if (!p.dragging && (!p.useDragThreshold || Vec2::Distance(p.pressPosition, p.position) >= EventSystem::pixelDragThreshold)) {
        EventSystem::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p); });
        p.dragging = true;
    }
    if (!p.dragging) return;
    // Once a drag starts, whatever took the press lets go of it (no click).
    if (Node* press = p.pointerPress.get(); press && press != drag) {
        EventSystem::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
        p.eligibleForClick = false;
        // Clearing the handle also keeps the release from sending this node a second OnPointerUp.
        p.pointerPress.reset();
        p.rawPointerPress.reset();
    }
    if (moving) EventSystem::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(p); });
}

// A list shows its background through the gaps between its rows: the wheel over such a gap hits
// what lies behind the list. The deepest scroll view under the point inside that node takes it
// (a dialog over a list is no such node, so it keeps the wheel from the list beneath).
Node* ScrollViewUnder(Node* hit, Vec2 pos) {
    if (!hit) return nullptr;
    Node* found = nullptr;
    std::function<void(Node*)> walk = [&](Node* n) {
        for (auto& c : n->children()) {
            Node* child = c.get();
            if (!child->activeInHierarchy()) continue;
            // Later matches overwrite earlier ones and parents are tested before their children,
            // so a scroll view nested in another one wins.
            if (EventSystem::HasHandler<IScrollHandler>(child) && ScreenRectOf(child).Contains(pos)) found = child;
            walk(child);
        }
    };
    walk(hit);
    return found;
}

}  // namespace

void EventSystem::Install() {
    Input::Install();
    // A second hook would dispatch every event twice a frame.
    if (S().installed) return;
    S().installed = true;
    Engine::Instance().AddPreFrameHook([] { Process(); });
}

void EventSystem::Reset() {
    S().pointer = {};
    S().over = false;
}

const PointerEventData& EventSystem::pointer() { return S().pointer; }

bool EventSystem::IsPointerOverUI() { return S().over; }

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screen) {
    std::vector<RaycastResult> hits;
    int depth = 0;
    WalkUi([&](const UiVisit& v) {
        if (!v.canvas) return true;
        if (v.clip && !v.clip->Contains(screen)) return false;
        if (!v.group.blocksRaycasts || !v.rootCanvas->raycasterEnabled) return true;
        Affine toLocal;
        bool haveLocal = false;
        for (auto& comp : v.node->components()) {
            if (!(comp->kinds() & ComponentKind::kGraphic) || comp->destroyed()) continue;
            auto* g = static_cast<Graphic*>(comp.get());
            // Counted before the enabled and raycastTarget checks, so depth follows the walk order
            // whichever graphics take hits.
            ++depth;
            if (!g->enabled() || !g->raycastTarget) continue;
            if (!haveLocal) {
                toLocal = (v.worldToScreen * v.node->WorldMatrix()).Inverse();
                haveLocal = true;
            }
            if (g->Raycast(toLocal.Apply(screen))) hits.push_back({v.node, g, v.canvas, v.layer, v.order, depth, screen});
        }
        return true;
    });
    // Layer decides first, then order, then depth, each from high to low: order 5 beats order 3 in
    // the same layer, whatever their depths.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.layer != b.layer) return a.layer > b.layer;
        if (a.order != b.order) return a.order > b.order;
        return a.depth > b.depth;
    });
    return hits;
}

Node* EventSystem::RaycastTop(Vec2 screen) {
    auto hits = RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front().node;
}

void EventSystem::Process() {
    UiSystem::Refresh();
    EventState& s = S();
    PointerEventData& p = s.pointer;
    if (!enabled) {
        s.over = false;
        return;
    }
    Vec2 pos = Input::mousePosition();
    p.delta = pos - p.position;
    p.position = pos;
    Node* hit = RaycastTop(pos);
    s.over = hit != nullptr;
    EnterExit(p, hit);

    if (Input::GetMouseButtonDown(0)) {
        p.eligibleForClick = true;
        // A zero delta keeps ProcessDrag from sending OnDrag in the press frame, even if a handler
        // has switched the threshold off.
        p.delta = {};
        p.dragging = false;
        p.useDragThreshold = true;
        p.pressPosition = pos;
        p.used = false;
        Node* press = ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(p); });
        // A node that handles clicks but not presses must still be stored as pointerPress, because
        // the release compares its click handler with that.
        if (!press) press = GetEventHandler<IPointerClickHandler>(hit);
        double now = Time::unscaledTime;
        if (press && press == p.pointerPress.get() && now - p.clickTime < 0.3)
            ++p.clickCount;
        else
            p.clickCount = 1;
        p.clickTime = now;
        p.pointerPress = Handle<Node>(press);
        p.rawPointerPress = Handle<Node>(hit);
        Node* drag = GetEventHandler<IDragHandler>(hit);
        p.pointerDrag = Handle<Node>(drag);
        if (drag)
            Execute<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(p); });
    }
    // The release frame is included so that its last movement reaches OnDrag before OnEndDrag.
    if (Input::GetMouseButton(0) || Input::GetMouseButtonUp(0)) ProcessDrag(p);
    p.scrollDelta = Input::mouseScrollDelta();
    if (p.scrollDelta.x != 0 || p.scrollDelta.y != 0)
    {
        Node* list = GetEventHandler<IScrollHandler>(hit);
        if (!list) list = ScrollViewUnder(hit, pos);
        Execute<IScrollHandler>(list, [&](IScrollHandler& h) { h.OnScroll(p); });
    }
    if (Input::GetMouseButtonUp(0)) {
        Node* press = p.pointerPress.get();
        if (press) Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
        // The up event goes to the pressed node wherever the pointer is now, but a click also
        // needs the release to find that same node as the first click handler upwards.
        Node* clickHandler = GetEventHandler<IPointerClickHandler>(hit);
        if (press && press == clickHandler && p.eligibleForClick)
            Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(p); });
        // Sent after up and click, while dragging is still true, so handlers of all three can tell
        // that a drag was under way.
        if (Node* drag = p.pointerDrag.get(); drag && p.dragging)
            Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(p); });
        p.eligibleForClick = false;
        p.dragging = false;
        p.pointerPress.reset();
        p.rawPointerPress.reset();
        p.pointerDrag.reset();
    }
}

}  // namespace eng

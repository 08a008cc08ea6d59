// Pointer events for the UI: each frame the one pointer is hit-tested against the graphics in
// draw order (topmost first) and down, up, click, drag and enter/exit notifications go to the
// first node up the hierarchy that handles them; the mouse wheel goes to the first scroll
// handler over the pointer.
#pragma once
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"

namespace eng {

class Graphic;
class Canvas;

struct PointerEventData {
    Vec2 position;       // screen pixels, origin top-left, y down
    Vec2 delta;
    Vec2 pressPosition;
    Vec2 scrollDelta;    // wheel notches this frame; y > 0: turned away from the player
    int button = 0;
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    double clickTime = 0;
    Handle<Node> pointerEnter;     // node under the pointer (the hit graphic's node)
    Handle<Node> pointerPress;     // node that took the press
    Handle<Node> rawPointerPress;  // node hit at the press
    Handle<Node> pointerDrag;      // node that takes the drag
    bool used = false;
    void Use() { used = true; }
};

struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData&) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData&) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData&) = 0; };
struct IPointerEnterHandler { virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData&) = 0; };
struct IPointerExitHandler { virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData&) = 0; };
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData&) = 0;
};
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData&) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData&) = 0; };
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData&) = 0; };
struct IScrollHandler { virtual ~IScrollHandler() = default; virtual void OnScroll(PointerEventData&) = 0; };

struct RaycastResult {
    Node* node = nullptr;
    Graphic* graphic = nullptr;
    const Canvas* canvas = nullptr;
    int layer = 0, order = 0, depth = 0;  // depth: tree order within the walk
    Vec2 screenPosition;
};

class EventSystem {
public:
    // Registers input and the per-frame dispatch as pre-frame hooks (once).
    static void Install();
    // Forgets the pointer state (tests, scene teardown).
    static void Reset();
    // One frame of dispatch (the pre-frame hook, after input).
    static void Process();

    // Everything under a screen point, topmost first; blockers and masks honoured.
    static std::vector<RaycastResult> RaycastAll(Vec2 screen);
    // The node of the topmost hit, or null.
    static Node* RaycastTop(Vec2 screen);
    // True while the pointer is over a raycast target of some canvas.
    static bool IsPointerOverUI();
    static const PointerEventData& pointer();

    static inline bool enabled = true;
    static inline float pixelDragThreshold = 10;

    // First node from `start` upwards with an active handler of type I.
    template <class I>
    static Node* GetEventHandler(Node* start) {
        for (Node* n = start; n; n = n->parent())
            if (HasHandler<I>(n)) return n;
        return nullptr;
    }
    template <class I>
    static bool HasHandler(Node* n) {
        for (auto& c : n->components())
            if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled() && !c->destroyed()) return true;
        return false;
    }
    // Calls fn on every active handler of type I on `n`; true when there was one.
    template <class I, class F>
    static bool Execute(Node* n, F&& fn) {
        if (!n) return false;
        auto comps = n->components();  // handlers may add components
        bool any = false;
        for (auto& c : comps) {
            if (!c->isActiveAndEnabled() || c->destroyed()) continue;
            if (auto* h = dynamic_cast<I*>(c.get())) {
                fn(*h);
                any = true;
            }
        }
        return any;
    }
    template <class I, class F>
    static Node* ExecuteHierarchy(Node* start, F&& fn) {
        Node* n = GetEventHandler<I>(start);
        if (n) Execute<I>(n, fn);
        return n;
    }
};

}  // namespace eng

/*
 * Translates one batch of window events into Input's Inject calls: pointers first, then wheel,
 * keys, text and dropped files. g_active lasts between batches, so a press in one batch keeps its
 * claim until the same id's release arrives in a later one.
 */
#include "engine/input/WindowInput.h"

#include "engine/input/Input.h"
#include "engine/render/Window.h"

namespace eng {
namespace {
int g_active = -1;  // id of the pointer that is down, -1: none
}

void WindowInput::Feed(const InputEvents& events) {
    for (const PointerEvent& e : events.pointer) {
        // With nothing pressed, moves from whichever pointer pass, so a mouse can hover; during a
        // press, other pointers' moves need multi-touch.
        bool mine = g_active < 0 || g_active == e.id || Input::multiTouchEnabled;
        switch (e.type) {
            case PointerEvent::Type::Down:
                if (g_active >= 0 && !Input::multiTouchEnabled) break;
                g_active = e.id;
                Input::InjectPointerDown(e.x, e.y);
                break;
            case PointerEvent::Type::Move:
                if (mine) Input::InjectPointerMove(e.x, e.y);
                break;
            case PointerEvent::Type::Up:
                if (g_active != e.id) break;
                g_active = -1;
                Input::InjectPointerUp(e.x, e.y);
                break;
        }
    }
    if (events.wheel.x != 0 || events.wheel.y != 0) Input::InjectScroll(events.wheel.x, events.wheel.y);
    for (const std::string& k : events.keys) Input::InjectKey(k);
    if (!events.text.empty()) Input::InjectText(events.text);
    for (const std::string& f : events.dropped) Input::InjectDroppedFile(f);
}

void WindowInput::Reset() { g_active = -1; }

}  // namespace eng

/*
 * Collects injected input between frames and turns it into one fixed state per frame. The Inject
 * functions only add to the queue or the pending fields of a single shared State; BeginFrame, run
 * as the engine's pre-frame hook, moves as much as fits into the fields that the readers look at.
 * Pointer and key events share one ordered queue, so an event that must wait holds up everything
 * behind it. Scroll, text and dropped files skip the queue and arrive whole on the next frame.
 * Nothing here locks, so feeding, BeginFrame and reading belong on one thread.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <set>

#include "engine/Engine.h"

namespace eng {
namespace {

struct Pending {
    enum Kind { Down, Move, Up, KeyDown, KeyUp } kind;
    Vec2 pos;
    std::string key;
};

struct State {
    std::deque<Pending> queue;
    bool installed = false;
    bool held = false, down = false, up = false;
    Vec2 pos, prevPos, delta;
    Vec2 pendingScroll, scroll;
    std::set<std::string> keysHeld, keysDown, keysUp;
    std::string pendingText, text;
    std::vector<std::string> pendingDropped, dropped;
};

State& S() {
    static State s;
    return s;
}

// Bytes pass through unsigned char because tolower is undefined for negative values other than
// EOF, which UTF-8 bytes can be where char is signed.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

void Input::Install() {
    if (S().installed) return;
    S().installed = true;
    Engine::Instance().AddPreFrameHook([] { BeginFrame(); });
}

// Leaves installed set: the hook stays registered with the engine, and clearing the flag would let
// the next Inject call add a second one, running BeginFrame twice a frame.
void Input::Reset() {
    State& s = S();
    s.queue.clear();
    s.held = s.down = s.up = false;
    s.pos = s.prevPos = s.delta = {};
    s.pendingScroll = s.scroll = {};
    s.keysHeld.clear();
    s.keysDown.clear();
    s.keysUp.clear();
    s.pendingText.clear();
    s.text.clear();
    s.pendingDropped.clear();
    s.dropped.clear();
}

// Feeding installs the per-frame hook, so input is never queued with nobody to apply it.
void Input::InjectPointerDown(float x, float y) {
    Install();
    S().queue.push_back({Pending::Down, {x, y}, {}});
}
void Input::InjectPointerMove(float x, float y) {
    Install();
    S().queue.push_back({Pending::Move, {x, y}, {}});
}
void Input::InjectPointerUp() {
    Install();
    S().queue.push_back({Pending::Up, {}, {}});
}
void Input::InjectPointerUp(float x, float y) {
    // The move goes in first because an Up event carries no position of its own.
    InjectPointerMove(x, y);
    InjectPointerUp();
}
void Input::InjectKey(std::string_view name) {
    InjectKeyDown(name);
    InjectKeyUp(name);
}
void Input::InjectKeyDown(std::string_view name) {
    Install();
    S().queue.push_back({Pending::KeyDown, {}, Lower(name)});
}
void Input::InjectKeyUp(std::string_view name) {
    Install();
    S().queue.push_back({Pending::KeyUp, {}, Lower(name)});
}

void Input::InjectScroll(float x, float y) {
    Install();
    S().pendingScroll += Vec2{x, y};
}

void Input::InjectText(std::string_view utf8) {
    Install();
    S().pendingText += utf8;
}

// The reference stays valid, but the next BeginFrame replaces the text behind it, so a caller that
// needs it longer must copy it.
const std::string& Input::inputString() { return S().text; }

void Input::InjectDroppedFile(std::string_view path) {
    Install();
    S().pendingDropped.emplace_back(path);
}

const std::vector<std::string>& Input::droppedFiles() { return S().dropped; }

void Input::BeginFrame() {
    State& s = S();
    s.text = std::move(s.pendingText);
    // A moved-from string has an unspecified value, so it is emptied before it collects again.
    s.pendingText.clear();
    s.dropped = std::move(s.pendingDropped);
    s.pendingDropped.clear();
    s.scroll = s.pendingScroll;
    s.pendingScroll = {};
    s.down = s.up = false;
    s.keysDown.clear();
    s.keysUp.clear();
    s.prevPos = s.pos;
    // Apply events in order until one would contradict what this frame already saw (a release
    // after a press, a second press); the rest waits for the next frame.
    while (!s.queue.empty()) {
        Pending& e = s.queue.front();
        bool stop = false;
        switch (e.kind) {
            case Pending::Down:
                // Down, Up, Down queued together therefore take three frames.
                if (s.down || s.up) {
                    stop = true;
                    break;
                }
                s.pos = e.pos;
                // A press while already held moves the pointer but raises no second down edge.
                if (!s.held) {
                    s.held = true;
                    s.down = true;
                }
                break;
            case Pending::Move:
                // The press is hit-tested where it went down; a move after a release belongs
                // to the next frame's hover.
                if (s.down || s.up) {
                    stop = true;
                    break;
                }
                s.pos = e.pos;
                break;
            case Pending::Up:
                if (s.down) {
                    stop = true;
                    break;
                }
                if (s.held) {
                    s.held = false;
                    s.up = true;
                }
                break;
            case Pending::KeyDown:
                // Only the same key clashes: two different keys can go down in one frame, while a
                // press and release of one key take two.
                if (s.keysDown.count(e.key) || s.keysUp.count(e.key)) {
                    stop = true;
                    break;
                }
                // insert reports false for a key already held, so a repeated press gives no new
                // edge.
                if (s.keysHeld.insert(e.key).second) s.keysDown.insert(e.key);
                break;
            case Pending::KeyUp:
                if (s.keysDown.count(e.key)) {
                    stop = true;
                    break;
                }
                if (s.keysHeld.erase(e.key)) s.keysUp.insert(e.key);
                break;
        }
        if (stop) break;
        s.queue.pop_front();
    }
    s.delta = s.down ? Vec2{} : s.pos - s.prevPos;
}

bool Input::GetMouseButtonDown(int button) { return button == 0 && S().down; }
bool Input::GetMouseButton(int button) { return button == 0 && S().held; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().up; }
Vec2 Input::mousePosition() { return S().pos; }
Vec2 Input::mouseDelta() { return S().delta; }
Vec2 Input::mouseScrollDelta() { return S().scroll; }

int Input::touchCount() {
    const State& s = S();
    // The release frame still counts as a touch, or a caller looping up to touchCount would not
    // see the Ended phase.
    return (s.held || s.up) ? 1 : 0;
}

Touch Input::GetTouch(int index) {
    const State& s = S();
    Touch t;
    if (index != 0) return t;
    t.position = s.pos;
    t.deltaPosition = s.delta;
    if (s.down)
        t.phase = TouchPhase::Began;
    else if (s.up)
        t.phase = TouchPhase::Ended;
    else if (s.delta.x != 0 || s.delta.y != 0)
        t.phase = TouchPhase::Moved;
    else
        t.phase = TouchPhase::Stationary;
    return t;
}

bool Input::GetKeyDown(std::string_view name) { return S().keysDown.count(Lower(name)) > 0; }
bool Input::GetKey(std::string_view name) { return S().keysHeld.count(Lower(name)) > 0; }
bool Input::GetKeyUp(std::string_view name) { return S().keysUp.count(Lower(name)) > 0; }
bool Input::anyKeyDown() { return !S().keysDown.empty() || S().down; }

}  // namespace eng

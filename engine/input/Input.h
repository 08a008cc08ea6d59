// Pointer and key input, one consistent state per frame. The SDL backend, the input script and
// tests all feed it through the Inject* functions; game code reads it like a polled device.
//
// Screen positions are pixels with the origin at the top-left and y down, as the window gives
// them. A press and a release that arrive within one frame are spread over two frames, so a
// tap is always seen as down, then up.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // Registers the per-frame update as the engine's pre-frame hook (once; feeding does it too).
    static void Install();
    // Drops the queue and the state (tests).
    static void Reset();

    // Feeding.
    static void InjectPointerDown(float x, float y);
    static void InjectPointerMove(float x, float y);
    static void InjectPointerUp();
    static void InjectPointerUp(float x, float y);
    // A press and release of a key ("escape", "space", "return", "a" ...); names are lower case.
    static void InjectKey(std::string_view name);
    static void InjectKeyDown(std::string_view name);
    static void InjectKeyUp(std::string_view name);
    // Typed text (UTF-8), as the keyboard or an on-screen keyboard composes it.
    static void InjectText(std::string_view utf8);
    // A file dropped on the window (its path).
    static void InjectDroppedFile(std::string_view path);
    // Mouse-wheel notches; y > 0: turned away from the player.
    static void InjectScroll(float x, float y);

    // Applies the queued input to this frame's state (the pre-frame hook).
    static void BeginFrame();

    // Reading. Only button 0 (the one pointer) exists.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mousePosition();
    // Pointer motion since the last frame; none on the frame a press lands (a finger that
    // touches down has not moved).
    static Vec2 mouseDelta();
    // Wheel notches turned this frame.
    static Vec2 mouseScrollDelta();
    static int touchCount();
    static Touch GetTouch(int index);
    static bool GetKeyDown(std::string_view name);
    static bool GetKey(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    static bool anyKeyDown();
    // The text typed since the last frame (UTF-8; empty when none).
    static const std::string& inputString();
    // The files dropped on the window since the last frame.
    static const std::vector<std::string>& droppedFiles();

    // The game plays with one finger; a second finger is ignored while this is off.
    static inline bool multiTouchEnabled = false;
};

}  // namespace eng

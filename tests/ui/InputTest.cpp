/*
 * Injects raw pointer and key events and checks what the input state shows frame by frame. Events
 * are queued first and become visible when a frame runs, so every check belongs to the frame
 * before it. The last test goes one step further out and feeds whole batches of window events,
 * which are narrowed down to one pointer.
 */
#include "UiFixture.h"
#include "engine/input/WindowInput.h"
#include "engine/render/Window.h"

using eng::Input;

namespace {
struct FrameSeen {
    bool down, held, up;
    bool operator==(const FrameSeen&) const = default;
};
// The state of button 0 in the current frame, taken as one value so that a test compares all three
// flags together.
FrameSeen Seen() { return {Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0)}; }
}  // namespace

TEST_F(UiTest, TapWithinOneFrameIsSeenAsDownThenUp) {
    Input::InjectPointerDown(10, 20);
    Input::InjectPointerUp(30, 40);
    Frames();
    // Both events were queued before this frame, yet the release waits for the next one. Handled
    // together, a quick tap could be missed by code that looks once a frame.
    EXPECT_EQ(Seen(), (FrameSeen{true, true, false}));
    EXPECT_EQ(Input::mousePosition(), (eng::Vec2{10, 20}));
    EXPECT_EQ(Input::touchCount(), 1);
    Frames();
    EXPECT_EQ(Seen(), (FrameSeen{false, false, true}));
    EXPECT_EQ(Input::mousePosition(), (eng::Vec2{30, 40}));
    // The lifted finger still counts as a touch for this one frame, so its end can be seen.
    EXPECT_EQ(Input::GetTouch(0).phase, eng::TouchPhase::Ended);
    Frames();
    EXPECT_EQ(Seen(), (FrameSeen{false, false, false}));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(UiTest, HeldPointerMovesAndReportsDelta) {
    Input::InjectPointerMove(400, 300);
    Frames();
    Press(100, 100);  // a finger landing elsewhere has not moved
    // The pointer was at (400, 300); the jump to the press must not read as a drag of hundreds of
    // pixels.
    EXPECT_EQ(Input::mouseDelta(), (eng::Vec2{}));
    MoveTo(110, 95);
    EXPECT_EQ(Seen(), (FrameSeen{false, true, false}));
    EXPECT_EQ(Input::mouseDelta(), (eng::Vec2{10, -5}));
    EXPECT_EQ(Input::GetTouch(0).phase, eng::TouchPhase::Moved);
    Frames();
    EXPECT_EQ(Input::GetTouch(0).phase, eng::TouchPhase::Stationary);
    // A second press while held is not a new press.
    Input::InjectPointerDown(120, 90);
    Frames();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), (eng::Vec2{120, 90}));
    // A release with nothing held is ignored.
    Release();
    // The first release ends the hold; this one finds nothing held, and must not report another
    // "up".
    Release();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(UiTest, EscapeIsABackKeyPressedForOneFrame) {
    Input::InjectKey("Escape");
    Frames();
    // Injected as "Escape" and asked for as "escape": case does not matter. One injection also
    // brings its own release in the next frame.
    EXPECT_TRUE(Input::GetKeyDown("escape"));
    EXPECT_TRUE(Input::GetKey("escape"));
    EXPECT_FALSE(Input::GetKeyDown("space"));
    Frames();
    EXPECT_FALSE(Input::GetKeyDown("escape"));
    EXPECT_TRUE(Input::GetKeyUp("escape"));
    Frames();
    EXPECT_FALSE(Input::GetKey("escape"));
    EXPECT_FALSE(Input::GetKeyUp("escape"));
}

TEST_F(UiTest, WindowFeedKeepsToTheFirstPointer) {
    eng::WindowInput::Reset();
    eng::InputEvents ev;
    using T = eng::PointerEvent::Type;
    // Type, x, y and pointer id. Pointer 2 comes down while pointer 1 is held, so neither its
    // press nor its move to (600, 600) may show.
    ev.pointer = {{T::Down, 10, 10, 1}, {T::Down, 500, 500, 2}, {T::Move, 600, 600, 2}};
    ev.keys = {"escape"};
    eng::WindowInput::Feed(ev);
    Frames();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), (eng::Vec2{10, 10}));
    EXPECT_TRUE(Input::GetKeyDown("escape"));
    // Emptied before reuse, or "escape" would be fed a second time.
    ev = {};
    ev.pointer = {{T::Up, 600, 600, 2}, {T::Move, 20, 30, 1}};
    eng::WindowInput::Feed(ev);
    Frames();
    EXPECT_TRUE(Input::GetMouseButton(0));  // the second finger lifting does not release
    EXPECT_EQ(Input::mousePosition(), (eng::Vec2{20, 30}));
    ev = {};
    ev.pointer = {{T::Up, 25, 30, 1}};
    eng::WindowInput::Feed(ev);
    Frames();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), (eng::Vec2{25, 30}));
}

// Feeds what the window reported into Input. One pointer only: while one finger (or the mouse)
// is down, every other pointer is ignored, as the game turns multi-touch off.
#pragma once

namespace eng {

struct InputEvents;

namespace WindowInput {
void Feed(const InputEvents& events);
// Forgets which pointer is down (tests).
void Reset();
}  // namespace WindowInput

}  // namespace eng

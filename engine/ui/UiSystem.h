// Wires the UI into the engine loop: input and pointer dispatch before the frame, canvas
// placement and layout before dispatch and again after the late updates, screen rects for
// tree dumps.
#pragma once

namespace eng {

namespace UiSystem {
// Registers the hooks (once; they survive Engine::Reset). The first canvas to wake calls it.
void Install();
// Clears input and pointer state (tests, between scenes).
void Reset();
// Places root canvases over the screen and runs layout.
void Refresh();
}  // namespace UiSystem

}  // namespace eng

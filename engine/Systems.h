// Wires the engine's per-frame systems into the loop once: input and pointer dispatch, canvas
// placement and layout, tweens. The app calls it at start; tests that drive UI or tweens too.
#pragma once

namespace eng {
void InstallSystems();
}

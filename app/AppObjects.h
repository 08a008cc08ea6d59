// The objects every scene of the game relies on, made once and kept across scene changes: the
// game state, the analytics layer, the session keeper, the current language, the dialog layer
// (manager, dim layer, toast, fader) and the notice banner.
#pragma once

namespace wv {
void EnsureAppObjects();
}

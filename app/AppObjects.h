// The objects every scene of the game relies on, made once and kept across scene changes: the
// game state, the analytics layer, the session keeper, the current language, the dialog layer
// (manager, dim layer, toast, fader), the notice banner and the platform prompts.
#pragma once

namespace wv {
// `startedByLoading`: the loading scene starts the analytics and the ads itself.
void EnsureAppObjects(bool startedByLoading = false);
}

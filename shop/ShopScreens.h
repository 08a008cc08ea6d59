// What the shop and sale screens ask of the play screens: the running trivia mini game and the
// counters of the current play screen. Each call goes to those screens themselves; a test may set
// the hook of one to watch it instead.
#pragma once
#include <functional>
#include <string>

#include "shop/PlacementIAP.h"

namespace ShopScreens {
// The running trivia mini game's pause flag (MainController.miniGameController._isPause).
inline std::function<void(bool paused)> pauseMiniGame;
// Stops the running trivia mini game and plays its lose animation.
inline std::function<void()> loseMiniGame;
// The item and spin counters of the current play screen (gameplay, else VIP gameplay).
inline std::function<void()> refreshPlayCounters;

// The hooks when set, else the running trivia mini game and the current play screen themselves.
void PauseMiniGame(bool paused);
void LoseMiniGame();
void RefreshPlayCounters();

inline void Reset() {
    pauseMiniGame = nullptr;
    loseMiniGame = nullptr;
    refreshPlayCounters = nullptr;
}
}  // namespace ShopScreens

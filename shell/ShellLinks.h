// What the session keeper asks of the scene controllers (home, gameplay, VIP gameplay): each
// assigns its hook when it starts and clears it when it goes; an empty hook means "absent".
#pragma once
#include <functional>

namespace ShellLinks {
// HomeController: hide the bonus-gift button.
inline std::function<void()> hideHomeBonusGift;
// MainController / MainVipPuzzleController: hide the video-reward button.
inline std::function<void()> hideGameplayVideoReward;
inline std::function<void()> hideVipVideoReward;

inline void Reset() {
    hideHomeBonusGift = hideGameplayVideoReward = hideVipVideoReward = nullptr;
}
}  // namespace ShellLinks

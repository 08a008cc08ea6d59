// What the boosters ask of controllers that live elsewhere (the acorn event, the hint sale, the
// spin counter of the header). Unset hooks fall back to what the game does without them.
#pragma once
#include <functional>

namespace BoosterLinks {
// AcornMasterController.CheckRefreshAllItem; unset: the booster counters are refreshed.
inline std::function<void()> checkRefreshAllItem;
// CollectEventManager.IsSaleHint; unset: the stored end of the hint sale is now or later.
inline std::function<bool()> isSaleHint;
// The header's lucky-spin count (refreshed with the booster counters).
inline std::function<void()> showNumberSpins;

void CheckRefreshAllItem();
bool IsSaleHint();

inline void Reset() {
    checkRefreshAllItem = nullptr;
    isSaleHint = nullptr;
    showNumberSpins = nullptr;
}
}  // namespace BoosterLinks

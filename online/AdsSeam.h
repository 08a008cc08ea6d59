// Seam until the ads facade lands: its per-session state and the daily capping test the session
// keeper uses. `exists` tells whether the facade is present (absent until it lands).
#pragma once
#include "foundation/CUtilsPrefs.h"

namespace AdsSeam {
inline bool exists = false;
inline bool removeAdsDialogShowedInThisSession = false;
inline int numWatchVideoOnSession = 0;

// Today's comeback, daily-reward, cell-hint and bonus-gift videos add up to less than 100.
inline bool CheckCappingDailyBonusComeback() {
    int sum = CUtils::GetRewardCapping(VideoRewardType::COME_BACK) +
              CUtils::GetRewardCapping(VideoRewardType::DAILY_REWARD) +
              CUtils::GetRewardCapping(VideoRewardType::CELL_HINT_REWARD) +
              CUtils::GetRewardCapping(VideoRewardType::BONUS_GIFT);
    return sum < 100;
}

inline void Reset() {
    exists = false;
    removeAdsDialogShowedInThisSession = false;
    numWatchVideoOnSession = 0;
}
}  // namespace AdsSeam

// Seam until remote configuration lands: the remote values the session keeper reads, at their
// local defaults. The remote layer overwrites them once its values arrive.
#pragma once

namespace RemoteValuesSeam {
// Minutes in the background after which a return starts a new session (remote default 30).
inline int timeBackHome = 10;
// Minutes between interstitials.
inline int periodIntertitialsActive = 5;
// Rewarded-video cool-downs in seconds.
inline int rewardInGamePace = 0;
inline int rewardSpinPace = 0;
inline int rewardShopPace = 0;

inline void Reset() {
    timeBackHome = 10;
    periodIntertitialsActive = 5;
    rewardInGamePace = rewardSpinPace = rewardShopPace = 0;
}
}  // namespace RemoteValuesSeam

// Seam of the ads facade: the rewarded-video notifications scene controllers settle on, the
// reset of the reward rendezvous, the banner gate and the counters the settlement touches.
#pragma once
#include <functional>

#include "engine/Event.h"

class AdsController {
public:
    static inline AdsController* instance = nullptr;

    static inline eng::Event<> RewardedVideoAdsOpened;
    static inline eng::Event<> RewardedVideoAdsRewardedUser;
    static inline eng::Event<> RewardedVideoAdsRewardedUserByInterBackUp;
    static inline eng::Event<> RewardedVideoAdsClosed;
    // The one reset callback: the scene controller that started last.
    static inline std::function<void()> OnResetCallBackReward;

    static void ResetCallBackReward() {
        if (OnResetCallBackReward) OnResetCallBackReward();
    }

    // Mutes (false) or unmutes (true) sound effects and music.
    void OnOffAllSound(bool isOn);
    void ShowBanner();
    // True while the day's bonus, comeback, daily-reward and in-cell videos add up to less than 100.
    bool CheckCappingDailyBonusComeback() const;

    bool isBannerShowing = false;
    bool bannerLoaded = true;
    int levelWatchVideoRewardEndGame = -99;
    int numWatchVideoOnSession = 0;
    bool removeAdsDialogShowedInThisSession = false;  // reset by the session cycle
    int bannerRequests = 0;
};

#include "online/AdsController.h"

#include "engine/Engine.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/ConfigController.h"
#include "foundation/Music.h"
#include "foundation/Sound.h"
#include "online/FirebaseAnalyticsController.h"

void AdsController::OnOffAllSound(bool isOn) {
    if (Sound::instance) Sound::instance->SetMute(!isOn);
    if (Music::instance) Music::instance->SetMute(!isOn);
}

void AdsController::ShowBanner() {
    ++bannerRequests;
    if (CUtils::IsAdsRemoved()) return;
    if (!bannerLoaded) return;
    if (eng::SceneManager::GetActiveSceneIndex() == 6) return;  // VIP level select
    int level = ConfigController::instance ? ConfigController::instance->GetLevelCurrent() : 0;
    if (level + 1 < FirebaseAnalyticsController::levelStartShowBannerAds) return;
    isBannerShowing = true;
}

bool AdsController::CheckCappingDailyBonusComeback() const {
    int total = CUtils::GetRewardCapping(VideoRewardType::COME_BACK) +
                CUtils::GetRewardCapping(VideoRewardType::DAILY_REWARD) +
                CUtils::GetRewardCapping(VideoRewardType::CELL_HINT_REWARD) +
                CUtils::GetRewardCapping(VideoRewardType::BONUS_GIFT);
    return total < 100;
}

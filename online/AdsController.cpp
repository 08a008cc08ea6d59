/*
 * Decides when interstitials and banners may show and passes allowed requests, and those for
 * rewarded videos, to the MaxAdsController adapter. InitAds finds the adapter and loads the stored
 * counters; RequestAds then starts the banner, rewarded and interstitial loading.
 * CUtils::ShowInterstitialAd checks removal, open dialogs, level, loading and pacing before
 * AdsController::ShowInterstitial does the showing, and a started ad stamps the "show_ads" time
 * that the next pacing check reads. The level gates and periods are static values read at each
 * check, so a change counts from the next request on.
 */
#include "online/AdsController.h"

#include <charconv>
#include <cstdlib>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/web/WebConfig.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsTime.h"
#include "foundation/DialogController.h"
#include "foundation/Music.h"
#include "foundation/MyLog.h"
#include "foundation/ScreenFader.h"
#include "foundation/Sound.h"
#include "foundation/Toast.h"
#include "level/MainController.h"
#include "online/AdsControllerAnalytics.h"
#include "online/FirebaseAnalyticsController.h"
#include "online/FirstShowInterDialog.h"
#include "online/MaxAdsController.h"
#include "foundation/UiKit.h"

std::string AdsFormatName(AdsFormat format) {
    switch (format) {
        case AdsFormat::BANNER: return "banner";
        case AdsFormat::INTERSTITIAL: return "interstitial";
        case AdsFormat::REWARDED_VIDEO: return "rewarded_video";
        case AdsFormat::AOA: return "aoa";
        default: return "none";
    }
}

namespace ConstMax {
namespace {
// A variable set to the empty string counts as unset and gives the fallback. The getters below
// keep the result in a function static, so later changes to the environment go unseen.
std::string Setting(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : std::string(fallback);
}
}  // namespace
// The local network accepts any key; real deployments set their own.
const std::string& SdkKey() {
    static const std::string v = Setting("WV_ADS_SDK_KEY", "local-simulated-network");
    return v;
}
const std::string& BannerAdUnit() {
    static const std::string v = Setting("WV_ADS_BANNER_UNIT", "0000000000000b01");
    return v;
}
const std::string& InterstitialAdUnit() {
    static const std::string v = Setting("WV_ADS_INTER_UNIT", "0000000000000a01");
    return v;
}
const std::string& RewardedAdUnit() {
    static const std::string v = Setting("WV_ADS_REWARDED_UNIT", "0000000000000c01");
    return v;
}
}  // namespace ConstMax

// These values repeat the initialisers in AdsRemote and must change together with them, or a reset
// would differ from a fresh start. The banner's level gate lives in another class and is reset
// here too.
void AdsRemote::Reset() {
    periodInterstitial = "25-50-75|90-60-60-60";
    levelStartShowAds = 11;
    FirebaseAnalyticsController::levelStartShowBannerAds = 2;
    levelEnableReward = 11;
    enableRewardEndChapter = enableRewardExtraWord = enableRewardShop = enableRewardInGame = true;
    rewardShopGold = 25;
    rewardShopCap = 5;
    rewardInGameGold = 25;
    rewardInGameCap = 99;
    applyDetectAnr = false;
}

namespace {
// Falls back to 0 without a ConfigController; with the defaults that keeps both level gates shut,
// as 0 + 1 is below 11 for interstitials and below 2 for banners.
int LevelCurrent() { return ConfigController::instance ? ConfigController::instance->GetLevelCurrent() : 0; }
}  // namespace

void AdsController::Awake() {
    if (!instance) instance = this;
}

void AdsController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void AdsController::InitAds() {
    if (init_) return;
    removeAdsDialogShowedInThisSession = false;
    isBannerShowing = false;
    if (!maxAdsController && node()) maxAdsController = eng::Handle<MaxAdsController>(node()->GetComponent<MaxAdsController>());
    if (auto* max = maxAdsController.get()) max->Init(this);
    // The user-value counters are stored values, so they are always there to read.
    totalRevAds = UserAdsCounters::TotalRevAds();
    totalRevAds24h = UserAdsCounters::TotalRevAds24H();
    totalAOAView = UserAdsCounters::TotalAOAView();
    init_ = true;
}

// Runs once: the flag is set even when no adapter is there, so InitAds has to come first or a
// later call would no longer start the loading.
void AdsController::RequestAds() {
    if (isRequestads_) return;
    isRequestads_ = true;
    if (auto* max = maxAdsController.get()) {
        max->StartInitBanner();
        max->StartInitReward();
        max->StartInitIntertitials();
    }
}

bool AdsController::IsIntertitialsLoaded() const {
    auto* max = maxAdsController.get();
    return max && max->IsInterstitialAdReady();
}

bool AdsController::IsInterstitialsReady() const {
    return IsIntertitialsLoaded() && IsActionAvaiable() && CheckUnlockInterstital() && !CUtils::IsAdsRemoved();
}

bool AdsController::IsActionAvaiable() const {
    // "show_ads_delay" is never stamped, so its 40-second test always passes and is left out.
    return CUtils::IsActionAvailable("show_ads", GetIntertitialPeriod());
}

// Passes one level earlier than the after-win test below: with the threshold at 11, this one opens
// when the current level is 10, the other at 11.
bool AdsController::CheckUnlockInterstital() const { return LevelCurrent() + 1 >= AdsRemote::levelStartShowAds; }

bool AdsController::CheckUnlockInterstitalAfterWin() const { return LevelCurrent() >= AdsRemote::levelStartShowAds; }

// The table starts with built-in values and is overwritten from the left, so an error keeps what
// was read before it. "10-20-x|30" gives 10 and 20, then stops at "x": the third threshold stays
// 75 and the periods, not yet reached, stay 90, 60, 60, 60. Surplus pieces are ignored.
std::array<int, 7> AdsController::ParsePeriodInterstitial(const std::string& raw) {
    std::array<int, 7> v{25, 50, 75, 90, 60, 60, 60};
    std::string text = raw;
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
    text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
    auto split = [](const std::string& s, char sep) {
        std::vector<std::string> out;
        size_t start = 0;
        // Going one step past the last character pushes the final piece too. An empty text yields
        // one empty piece, so pieces[0] exists and is then rejected by number().
        for (size_t i = 0; i <= s.size(); ++i)
            if (i == s.size() || s[i] == sep) {
                out.push_back(s.substr(start, i - start));
                start = i + 1;
            }
        return out;
    };
    auto number = [](const std::string& s) {
        int n = 0;
        // from_chars skips no spaces and stops at the first foreign character, so the end check
        // rejects "25 " and "25a"; a value too large for int comes back as an error.
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
        if (ec != std::errc() || end != s.data() + s.size() || s.empty())
            throw std::invalid_argument("not a number: \"" + s + "\"");
        return n;
    };
    try {
        auto pieces = split(text, '|');
        auto levels = split(pieces[0], '-');
        for (size_t i = 0; i < 3; ++i) {
            if (i >= levels.size()) throw std::out_of_range("too few level thresholds");
            v[i] = number(levels[i]);
        }
        if (pieces.size() < 2) throw std::out_of_range("missing periods");
        auto periods = split(pieces[1], '-');
        for (size_t i = 0; i < 4; ++i) {
            if (i >= periods.size()) throw std::out_of_range("too few periods");
            v[3 + i] = number(periods[i]);
        }
    } catch (const std::exception& e) {
        MyLog::LogError("PeriodInterstitial invalid: " + raw + " error: " + e.what());
    }
    return v;
}

// Each threshold is the first level of the next period: with the defaults, level 24 gets 90 and
// level 25 gets 60. The text is parsed on each call, so a broken one is logged each time.
int AdsController::GetIntertitialPeriod() const {
    auto v = ParsePeriodInterstitial(AdsRemote::periodInterstitial);
    int level = LevelCurrent();
    if (level < v[0]) return v[3];
    if (level < v[1]) return v[4];
    if (level < v[2]) return v[5];
    return v[6];
}

std::string AdsController::NoAdAvailability() { return eng::WebConfig::IsReachable() ? "no_ad" : "no_internet"; }

void AdsController::ToastAdUnavailable() {
    if (!Toast::instance) return;
    if (AdsDevice::isDeviceCash)
        Toast::instance->ShowMessage(UiKit::Tr("toast_android_outdated"), 2.5f);
    else
        Toast::instance->ShowMessage(UiKit::Tr("toast_ad_unavailable"), 1.5f);
}

bool AdsController::ShowInterstitial(const std::string& placementName) {
    if (!IsIntertitialsLoaded()) {
        MyLog::Log("[ADS]  INTERSTITIAL _ NOT SHOW _ NOT READY");
        AdsAnalytics::AppInitiateInterstitial(placementName, NoAdAvailability());
        return false;
    }
    if (auto* config = ConfigController::instance)
        config->LevelShowInter = MainController::instance ? MainController::instance->currentPlayingLevel()
                                                          : config->GetLevelCurrent();
    // A count of -1 is left alone. Otherwise it goes up before the adapter is called, so it counts
    // shows asked for, not shows finished.
    if (int count = CUtils::GetCountInterShowInDay(); count != -1) CUtils::SetCountInterShowInDay(count + 1);
    if (ScreenFader::instance) ScreenFader::instance->ShowLoading(true, false);
    maxAdsController->ShowIntertitial(placementName, false, "");
    MyLog::Log("[ADS] INTERSTITIAL Show placementName: " + placementName);
    return true;
}

bool AdsController::IsVideoRewaredReady() const {
    auto* max = maxAdsController.get();
    return max && max->IsVideoRewaredReady();
}

void AdsController::ShowRewardBasedVideo(const std::string& placementName, bool isReward5s) {
    MyLog::Log("[ADS] Reward Show: placementName= " + placementName + " isReward5s: " + (isReward5s ? "True" : "False"));
    if (auto* max = maxAdsController.get()) {
        max->ShowRewardBaseVideo(placementName, isReward5s);
        return;
    }
    // No adapter at all: nothing can ever load, so answer as an empty network does.
    ToastAdUnavailable();
}

bool AdsController::ShowBanner() {
    ++bannerRequests;
    MyLog::Log("[ADS] ShowBanner");
    auto* max = maxAdsController.get();
    if (CUtils::IsAdsRemoved()) {
        MyLog::Log("[ADS]  BANNER _ SHOW GET CALLED _ ADS REMOVED");
        if (max) max->HideBanner();
        return false;
    }
    if (max ? !max->IsBannerLoaded() : !bannerLoaded) {
        MyLog::Log("[ADS]  BANNER _ SHOW GET CALLED _ BANNER NOT LOADED");
        if (max) max->RequestBaner();
        return false;
    }
    if (eng::SceneManager::GetActiveSceneIndex() == 6) {
        MyLog::Log("[ADS]  BANNER _ SHOW GET CALLED _ BY SCENCE _LEVEL_VIP_PUZZLE");
        if (max) max->HideBanner();
        return false;
    }
    if (LevelCurrent() + 1 < FirebaseAnalyticsController::levelStartShowBannerAds) {
        MyLog::Log("[ADS]  BANNER _ SHOW GET CALLED _ LEVEL < " + std::to_string(FirebaseAnalyticsController::levelStartShowBannerAds));
        if (max) max->HideBanner();
        return false;
    }
    if (max && !max->ShowBanner(ConstMax::PLACEMENT_BANNER_NAME)) return false;
    isBannerShowing = true;
    return true;
}

void AdsController::HideBanner() {
    if (auto* max = maxAdsController.get()) max->HideBanner();
    MyLog::Log("[ADS] BANNER _ HIDE()");
    isBannerShowing = false;
}

void AdsController::OnOffAllSound(bool isOn) {
    if (Sound::instance) Sound::instance->SetMute(!isOn);
    if (Music::instance) Music::instance->SetMute(!isOn);
}

// The four video types share one budget: counts of 40, 30, 20 and 9 make 99 and pass, and one more
// video of any of them makes 100 and fails.
bool AdsController::CheckCappingDailyBonusComeback() const {
    int total = CUtils::GetRewardCapping(VideoRewardType::COME_BACK) +
                CUtils::GetRewardCapping(VideoRewardType::DAILY_REWARD) +
                CUtils::GetRewardCapping(VideoRewardType::CELL_HINT_REWARD) +
                CUtils::GetRewardCapping(VideoRewardType::BONUS_GIFT);
    return total < 100;
}

// Writes the in-memory sum, which is 0 until InitAds has loaded the stored one, so saving before
// that would lose the stored total.
void AdsController::SaveTotalRevAds() { UserAdsCounters::TotalRevAds(totalRevAds); }

// The name holds the enum's number, so reordering VideoRewardType would tie stored actions to
// other reward types.
std::string AdsController::ShowRewardAction(VideoRewardType type) { return "show_reward" + std::to_string(int(type)); }

namespace CUtils {

// Only asks and shows nothing. True does not promise a show: ShowInterstitialAd also refuses when
// ads are removed or certain dialogs are open, and holds "is_endlevel" to the later after-win
// gate.
bool CheckShowIS(const std::string& placementName) {
    auto* ads = AdsController::instance;
    if (!ads) return false;
    return ads->IsActionAvaiable() &&
           (ads->CheckUnlockInterstital() || placementName == ConstMax::PLACEMENT_BACK_UP_INTERSTITIAL) &&
           ads->IsIntertitialsLoaded();
}

bool ShowInterstitialAd(const std::string& placementName) {
    auto* ads = AdsController::instance;
    if (!ads) return false;
    const bool backup = placementName == ConstMax::PLACEMENT_BACK_UP_INTERSTITIAL;
    if (IsAdsRemoved() && !backup) return false;
    if (auto* dc = DialogController::instance) {
        if (dc->GetShopDialog() || dc->GetSaleIAPDialog() || dc->GetLuckySpinDialog() || dc->GetRemoveAdsDialog() ||
            dc->GetVipDialog() || dc->GetPiggyBankDialog() || dc->GetCurrentAs<FirstShowInterDialog>())
            return false;
    }
    bool unlocked = placementName == ConstMax::PLACEMENT_END_LEVEL_INTERSTITIAL ? ads->CheckUnlockInterstitalAfterWin()
                                                                                : ads->CheckUnlockInterstital();
    // Below the level gate only "is_rwbackup" goes on, and it then skips the pacing test;
    // ShowInterstitial still refuses when nothing is loaded. Once the level is unlocked, the
    // backup has to pass loading and pacing like the other placements.
    if (unlocked) {
        // Loading is tested before pacing, so a missing ad reaches analytics even while the pause
        // is still running; a request that is merely too early returns without a report.
        if (!ads->IsIntertitialsLoaded()) {
            AdsAnalytics::AppInitiateInterstitial(placementName, AdsController::NoAdAvailability());
            return false;
        }
        if (!ads->IsActionAvaiable()) return false;
    } else if (!backup) {
        return false;
    }
    if (ads->ShowInterstitial(placementName)) {
        // Stamped only after a show has started, so a refused request does not push back the next
        // one. Calling AdsController::ShowInterstitial directly leaves the stamp unchanged.
        SetActionTime("show_ads");
        return true;
    }
    if (placementName == ConstMax::PLACEMENT_RETURN_GAME_INTERSTITAL && eng::WebConfig::IsReachable()) {
        if (DialogController::instance) DialogController::instance->ShowDialog(DialogType::Promotion, DialogShow::STACK);
        AdsAnalytics::PromotionImpE404();
    }
    return false;
}

}  // namespace CUtils

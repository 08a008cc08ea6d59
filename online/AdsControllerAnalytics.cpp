/*
 * Builds the ad events sent to analytics and keeps a few stored ad counters. Events for
 * interstitial requests, closes, failures and rewarded taps go through Common, which stamps them
 * with the current puzzle and level and remembers that pair. AdImpressionFromMax uses the
 * remembered pair instead of asking again, so its ad_expose names the place of the last stamped
 * event. It also adds paid revenue to the totals on AdsController. The counter functions at the
 * end work on preferences alone and share no state with the event code.
 */
#include "online/AdsControllerAnalytics.h"

#include "engine/Clock.h"
#include "foundation/CPlayerPrefs.h"
#include "foundation/DialogController.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "level/MainController.h"
#include "level/WinVeskoDialog.h"
#include "online/AdsController.h"
#include "online/BonusGiftDialog.h"
#include "online/FirebaseAnalyticsController.h"
#include "online/MaxAdsController.h"
#include "online/WatchDialog.h"
#include "platform/analytics/AnalyticsRecord.h"

namespace {
// The puzzle and level of the last ad event, for the next "ad_expose".
std::string g_puzzleName = "main";
int g_levelName = 0;

// Works on its own copy of the parameters and overwrites puzzle_name and level_name if they are
// already there. Refreshing the stored pair is a needed side effect: an ad event that bypasses
// this call leaves the next ad_expose with an older place.
nlohmann::json Common(nlohmann::json params) {
    g_puzzleName = FirebaseAnalyticsController::GetCurrentPuzzleName();
    g_levelName = FirebaseAnalyticsController::GetCurrentLevelName();
    params["puzzle_name"] = g_puzzleName;
    params["level_name"] = g_levelName;
    return params;
}

// Only these exact lowercase names are mapped; another spelling or an empty name comes back
// unchanged.
std::string FormatAdNetwork(const std::string& name) {
    if (name == "admob") return "Google Admob";
    if (name == "applovin") return "AppLovin";
    return name;
}
}  // namespace

namespace AdsAnalytics {

bool ApplyDetectAnr() { return AdsRemote::applyDetectAnr && Prefs::AnrCountUser() > 0; }

void AppInitiateInterstitial(const std::string& placement, const std::string& availability) {
    if (AdsDevice::isDeviceCash || ApplyDetectAnr()) return;
    nlohmann::json p = Common({{"ad_placement", placement}, {"ad_availability", availability}});
    auto* config = ConfigController::instance;
    PlayMode mode = config ? config->playMode : PlayMode::MAIN;
    // Replaces the level that Common wrote, in this event only; g_levelName keeps Common's value
    // for the next ad_expose. In a minigame a current trivia level of 8 is sent as 7. If neither
    // branch applies, Common's level stands.
    if (mode == PlayMode::MAIN && MainController::instance)
        p["level_name"] = MainController::instance->currentPlayingLevel();
    else if (mode == PlayMode::MINIGAME && config)
        p["level_name"] = config->GetLevelCurrentTrivia() - 1;
    plat::AnalyticsRecord::LogEvent("app_initiate_interstitial", p);
}

void AdClose(const std::string& placement, const std::string& format, const std::string& source) {
    plat::AnalyticsRecord::LogEvent("ad_close",
                                    Common({{"ad_placement", placement}, {"ad_format", format}, {"ad_source", source}}));
}

void AdShowFail(const std::string& placement, const std::string& format, int errorCode, const std::string& source) {
    plat::AnalyticsRecord::LogEvent("ad_show_fail", Common({{"ad_placement", placement},
                                                            {"ad_format", format},
                                                            {"error_code", errorCode},
                                                            {"ad_source", source}}));
}

void AdImpressionFromMax(const plat::ads::AdInfo& info, AdsFormat format) {
    std::string source = FormatAdNetwork(info.networkName);
    // An impression without a network name skips the per-format event, but still counts its
    // revenue and sends ad_impression with an empty ad_source.
    if (!info.networkName.empty()) {
        nlohmann::json p = {{"ad_source", source},
                            {"ad_unit_name", info.adUnitIdentifier},
                            {"ad_value", info.revenue},
                            {"ad_placement", info.placement},
                            {"ad_format", info.format}};
        if (format == AdsFormat::BANNER) {
            plat::AnalyticsRecord::LogEvent("bn_impression", p);
        } else if (format == AdsFormat::INTERSTITIAL || format == AdsFormat::REWARDED_VIDEO) {
            // Taken from the last Common call, since the current level may differ by the time the
            // impression is reported. Before the first such call this gives "main" and 0.
            p["puzzle_name"] = g_puzzleName;
            p["level_name"] = g_levelName;
            plat::AnalyticsRecord::LogEvent("ad_expose", p);
        } else {
            // AOA and NONE end up here: the error is logged and the rest of the function still
            // runs.
            MyLog::LogError("[Event FB] AdImpressionFromMax unknown format " + AdsFormatName(format));
        }
    }
    if (auto* ads = AdsController::instance; ads && info.revenue > 0) {
        ads->totalRevAds += info.revenue;
        auto since = eng::Clock::UtcNow() - ads->DateTimeInstallApp;
        // The limit is inclusive: revenue of 0.02 arriving exactly 86400 seconds after install
        // raises both totals, and a second later only totalRevAds.
        if (since.TotalSeconds() <= 86400) ads->totalRevAds24h += info.revenue;
    }
    plat::AnalyticsRecord::LogEvent("ad_impression", nlohmann::ordered_json{{"ad_platform", "AppLovin"},
                                                      {"ad_source", source},
                                                      {"ad_unit_name", info.adUnitIdentifier},
                                                      {"ad_format", info.format},
                                                      {"currency", "USD"},
                                                      {"value", info.revenue}});
}

void PushEventTapReward(VideoRewardType type) {
    auto* config = ConfigController::instance;
    auto* dc = DialogController::instance;
    std::string placement, item;
    std::optional<int> value;
    // Fills item and value from the configured reward. A name without an amount leaves value
    // unset, and an amount that is not a number becomes 0 through atoi. False means there is no
    // reward to report, and the callers then drop the event.
    auto fromRewardSet = [&]() -> bool {
        if (!config) return false;
        auto parts = ConfigController::GetNameTypeReward(config->videoRewardValue);
        if (parts.empty()) return false;
        item = parts[0];
        if (parts.size() > 1) value = std::atoi(parts[1].c_str());
        return true;
    };
    switch (type) {
        case VideoRewardType::BONUS_GIFT:
            placement = "rw_ingame";
            // The order of tests matters: the reward is read only once the bonus gift dialog is
            // known to be the current one.
            if (!dc || !dc->GetCurrentAs<BonusGiftDialog>() || !fromRewardSet()) return;
            break;
        case VideoRewardType::SPIN: placement = "rw_spin", item = "spin", value = 1; break;
        case VideoRewardType::DAILY_REWARD:
            placement = "rw_daily";
            if (!fromRewardSet()) return;
            break;
        case VideoRewardType::COME_BACK:
            placement = "rw_comeback";
            if (!fromRewardSet()) return;
            break;
        case VideoRewardType::END_LEVEL:
            placement = "rw_endlevel";
            if (!WinVeskoDialog::instance || !fromRewardSet()) return;
            break;
        case VideoRewardType::WATCH_VIDEO: {
            auto* watch = dc ? dc->GetCurrentAs<WatchDialog>() : nullptr;
            if (!watch) return;
            placement = "rw_shop", item = "coin", value = watch->GetCoinReward();
            break;
        }
        case VideoRewardType::LOSE_MINI_GAME: placement = "rw_minigame", item = "extra_life", value = 1; break;
        case VideoRewardType::CELL_HINT_REWARD: placement = "is_rw_cell", item = "reveal_letter", value = 1; break;
        case VideoRewardType::REWARD_VIP_RECLAIM: placement = "rw_vip_reclaim", item = "coin", value = 500; break;
        // A value of 0 still fills the optional, so reward_value is sent as 0 rather than left
        // out.
        case VideoRewardType::SPECIAL_DEAL: placement = "rw_shop", item = "coin", value = 0; break;
        case VideoRewardType::IN_GAME: placement = "rw_ingame", item = "coin", value = 40; break;
        // No item or value is set, so reward_item goes out empty and reward_value is absent.
        case VideoRewardType::REPLAY_DAILY: placement = "rw_replaydaily"; break;
        default: return;
    }
    auto* max = AdsController::instance ? AdsController::instance->maxAdsController.get() : nullptr;
    // A missing AdsController or MaxAdsController is reported the same way as a video that is not
    // ready.
    std::string availability = max && max->IsOnLyVideoRewaredReady() ? "ad_available" : AdsController::NoAdAvailability();
    nlohmann::json p = {{"ad_placement", placement}, {"reward_item", item}};
    if (value) p["reward_value"] = *value;
    p["ad_availability"] = availability;
    plat::AnalyticsRecord::LogEvent("tap_rewarded_video", Common(p));
}

void PromotionImpE404() { plat::AnalyticsRecord::LogEvent("promotion_imp_e404"); }

}  // namespace AdsAnalytics

namespace UserAdsCounters {
int TotalInterView() { return CPlayerPrefs::GetInt("total_inter_view", 0); }
// Reads, adds one and writes back, so an absent key counts from 0 and the first call stores 1.
void AddTotalInterView() { CPlayerPrefs::SetInt("total_inter_view", TotalInterView() + 1); }
int TotalInterClick() { return CPlayerPrefs::GetInt("total_inter_click", 0); }
void AddTotalInterClick() { CPlayerPrefs::SetInt("total_inter_click", TotalInterClick() + 1); }
int TotalClickAdsReward() { return CPlayerPrefs::GetInt("total_click_ads_reward", 0); }
void AddTotalClickAdsReward() { CPlayerPrefs::SetInt("total_click_ads_reward", TotalClickAdsReward() + 1); }
double TotalRevAds() { return CPlayerPrefs::GetDouble("total_rev_Ads", 0.0); }
// Replaces the stored total and does not add to it; a caller that accumulates must read the old
// value first.
void TotalRevAds(double value) { CPlayerPrefs::SetDouble("total_rev_Ads", value); }
double TotalRevAds24H() { return CPlayerPrefs::GetDouble("total_rev_Ads_24h", 0.0); }
int TotalAOAView() { return CPlayerPrefs::GetInt("total_aoa_view", 0); }
}  // namespace UserAdsCounters

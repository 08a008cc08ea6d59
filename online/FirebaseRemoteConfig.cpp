// Remote configuration: local defaults, the service defaults, the segmented fetch.
#include <cmath>

#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "online/AdsController.h"
#include "online/FirebaseAnalyticsController.h"
#include "online/RemoteValuesSeam.h"
#include "online/UserDetectController.h"
#include "platform/remoteconfig/RemoteConfig.h"

namespace {

using FAC = FirebaseAnalyticsController;

// How a fetched number becomes the field.
enum class Fetch { MIN_1, RANGE_1_50, TRUNCATE, NOT_FETCHED };

// One row drives an integer setting everywhere: the local reset, the defaults registered with the
// service, the fetch and the log. The field is a pointer to member, so each loop reaches it as
// this->*k.field. A new setting needs a row here, plus a line in PublishToAds if code outside this
// class reads a copy.
struct IntKey {
    const char* suffix;
    int FAC::*field;
    // Value held from InitDefaultConfigAds until a fetch replaces it. It can differ from the
    // service default: time_back_home is 10 here but 30 in both service columns.
    int local;
    int service;         // "and_"
    int servicePayWhale;  // "and_p_" and "and_w_"
    Fetch fetch;
};

// In the order of the fetch reads.
constexpr IntKey INT_KEYS[] = {
    {"dr_ads_inters_active", &FAC::_periodIntertitialsActive, 5, 5, 5, Fetch::MIN_1},
    {"level_start_show_ads", &FAC::_levelStartShowAds, 11, 11, 11, Fetch::RANGE_1_50},
    {"level_start_show_banner", &FAC::_levelStartShowBannerAds, 2, 2, 13, Fetch::RANGE_1_50},
    {"lv_enable_rw", &FAC::_levelEnableReward, 11, 11, 11, Fetch::TRUNCATE},
    {"gold_rw_endlv_s", &FAC::_goldRewardEndlevelSmall, 25, 25, 25, Fetch::TRUNCATE},
    {"gold_rw_endlv_b", &FAC::_goldRewardEndlevelBig, 25, 25, 25, Fetch::TRUNCATE},
    {"rw_shop_gold", &FAC::_rewardShopGold, 25, 25, 25, Fetch::TRUNCATE},
    {"rw_shop_cap", &FAC::_rewardShopCap, 5, 99, 99, Fetch::NOT_FETCHED},
    {"rw_shop_pace", &FAC::_rewardShopPace, 0, 0, 0, Fetch::TRUNCATE},
    {"rw_ingame_gold", &FAC::_rewardInGameGold, 25, 25, 25, Fetch::TRUNCATE},
    {"rw_ingame_cap", &FAC::_rewardInGameCap, 99, 99, 99, Fetch::TRUNCATE},
    {"rw_ingame_pace", &FAC::_rewardInGamePace, 0, 0, 0, Fetch::TRUNCATE},
    {"rw_spin_cap", &FAC::_rewardSpinCap, 3, 99, 99, Fetch::NOT_FETCHED},
    {"rw_spin_pace", &FAC::_rewardSpinPace, 0, 0, 0, Fetch::TRUNCATE},
    {"rw_spin_dailyfree", &FAC::_rewardSpinDailyFree, 1, 3, 3, Fetch::TRUNCATE},
    {"time_back_home", &FAC::_timeBackHome, 10, 30, 30, Fetch::TRUNCATE},
};

// The spelling is part of the key. Registration and reading both go through this constant, so
// changing it asks the service for a different key.
constexpr const char* PERIOD_INTERSTITIAL_SUFFIX = "period_interstital";
constexpr const char* PERIOD_INTERSTITIAL_DEFAULT = "25-50-75|90-60-60-60";
constexpr const char* PROMOTION_DEFAULT = "qab_0|qjo_0";
// Key prefixes, one per user segment. FetchComplete picks among the same three as literals, so a
// change here must be repeated there or the keys it reads will have no registered default.
constexpr const char* SEGMENTS[] = {"and_", "and_p_", "and_w_"};

// Truncated toward zero; values no int can hold are clamped.
int Truncate(double v) {
    // NaN fails both range tests below and would reach the int conversion, which is undefined for
    // it.
    if (std::isnan(v)) return 0;
    v = std::trunc(v);
    if (v > 2147483647.0) return 2147483647;
    // The minimum is written as a subtraction because 2147483648 does not fit an int literal.
    if (v < -2147483648.0) return -2147483647 - 1;
    return int(v);
}

int Apply(Fetch rule, double v) {
    switch (rule) {
        case Fetch::MIN_1: return v < 1 ? 1 : Truncate(v);
        case Fetch::RANGE_1_50: return v < 1 ? 1 : v > 50 ? 50 : Truncate(v);
        default: return Truncate(v);
    }
}

}  // namespace

// The ads layer and the session keeper read their copies of the values.
void FAC::PublishToAds() const {
    // A field changed after this call reaches the readers only at the next call, so
    // InitDefaultConfigAds and FetchComplete both publish after their last write.
    levelStartShowBannerAds = _levelStartShowBannerAds;
    AdsRemote::periodInterstitial = _periodInterstitial;
    AdsRemote::levelStartShowAds = _levelStartShowAds;
    AdsRemote::levelEnableReward = _levelEnableReward;
    AdsRemote::enableRewardEndChapter = _enableRewardEndChapter;
    AdsRemote::enableRewardExtraWord = _enableRewardExtraWord;
    AdsRemote::enableRewardShop = _enableRewardShop;
    AdsRemote::enableRewardInGame = _enableRewardInGame;
    AdsRemote::rewardShopGold = _rewardShopGold;
    AdsRemote::rewardShopCap = _rewardShopCap;
    AdsRemote::rewardInGameGold = _rewardInGameGold;
    AdsRemote::rewardInGameCap = _rewardInGameCap;
    AdsRemote::applyDetectAnr = _applyDetectAnr;
    RemoteValuesSeam::timeBackHome = _timeBackHome;
    RemoteValuesSeam::periodIntertitialsActive = _periodIntertitialsActive;
    RemoteValuesSeam::rewardInGamePace = _rewardInGamePace;
    RemoteValuesSeam::rewardSpinPace = _rewardSpinPace;
    RemoteValuesSeam::rewardShopPace = _rewardShopPace;
}

// Gives the game a full set of values before any fetch. Running it again after a fetch would put
// the local values back over the fetched ones.
void FAC::InitDefaultConfigAds() {
    for (const IntKey& k : INT_KEYS) this->*k.field = k.local;
    _periodInterstitial = PERIOD_INTERSTITIAL_DEFAULT;
    _promotionStr = PROMOTION_DEFAULT;
    _promotioneEnable = true;
    _enableAbTest = false;
    _applyDetectAnr = false;
    // FetchComplete does not read these reward switches, so it leaves them as set here.
    _enableRewardShop = _enableRewardDaily = _enableRewardEndLevel = _enableRewardEndChapter = true;
    _enableRewardComeback = _enableRewardSpin = _enableRewardInGame = _enableRewardExtraWord = true;
    _numWordExtraCollect = 10;
    _rewardWelcomeBackDailyBonusCap = 5;
    _enableSubIap = true;
    PublishToAds();
}

// Needs both the configured switch and at least one counted ANR; while the switch is off, the
// stored count is not read.
bool FAC::ApplyDetectAnr() const { return _applyDetectAnr && Prefs::AnrCountUser() > 0; }

// Registers a default for each key under each prefix, then fetches from the completion callback so
// that the defaults are in place first. For example, level_start_show_banner is registered as 2
// under and_ and as 13 under and_p_ and and_w_.
void FAC::InitRemoteConfig() {
    _initRemoteConfigDone = false;
    nlohmann::json defaults = nlohmann::json::object();
    for (const char* segment : SEGMENTS) {
        // Compared as a std::string, since == on two char pointers would compare addresses.
        bool plain = std::string(segment) == "and_";
        for (const IntKey& k : INT_KEYS) defaults[segment + std::string(k.suffix)] = plain ? k.service : k.servicePayWhale;
        defaults[segment + std::string(PERIOD_INTERSTITIAL_SUFFIX)] = PERIOD_INTERSTITIAL_DEFAULT;
    }
    // These four keys have no segment variants: FetchComplete reads the same names whatever prefix
    // it chose.
    defaults["and_promotion"] = PROMOTION_DEFAULT;
    defaults["and_promotion_enable"] = true;
    defaults["and_ab_test"] = false;
    defaults["and_apply_detect_anr"] = false;
    // The callbacks can run after this component is gone, so they hold a handle and test it
    // instead of capturing this.
    eng::Handle<FAC> self(this);
    plat::RemoteConfig::SetDefaultsAsync(defaults, [self] {
        if (!self) return;
        plat::RemoteConfig::FetchAndActivateAsync([self](bool fetched) {
            // A failed fetch also goes on to FetchComplete, so the fields are still filled from
            // the active values and listeners are not left waiting.
            MyLog::Log(std::string("[RemoteConfig] fetch ") + (fetched ? "done" : "failed, active values kept"));
            if (auto* me = self.get()) me->FetchComplete();
        });
    });
}

void FAC::FetchComplete() {
    // Activated at the next start.
    plat::RemoteConfig::FetchAndActivateAsync({});
    int paying = int(UserDetectController::payingPredict());
    // The paying prediction is tested first, so a user who is also an ads whale reads the and_p_
    // keys. A prediction of exactly 1 is not enough and falls through to the user type.
    std::string prefix = paying > 1                                             ? "and_p_"
                         : UserDetectController::GetUserType() == UserType::ADS_WHALE ? "and_w_"
                                                                                      : "and_";
    try {
        // Rows marked NOT_FETCHED keep what the field holds: after InitDefaultConfigAds that is 5
        // for rw_shop_cap and 3 for rw_spin_cap, not the registered 99.
        for (const IntKey& k : INT_KEYS)
            if (k.fetch != Fetch::NOT_FETCHED)
                this->*k.field = Apply(k.fetch, plat::RemoteConfig::GetValue(prefix + k.suffix).DoubleValue());
        _periodInterstitial = plat::RemoteConfig::GetValue(prefix + PERIOD_INTERSTITIAL_SUFFIX).StringValue();
        _enableSubIap = true;
        _promotionStr = plat::RemoteConfig::GetValue("and_promotion").StringValue();
        _promotioneEnable = plat::RemoteConfig::GetValue("and_promotion_enable").BooleanValue();
        _enableAbTest = plat::RemoteConfig::GetValue("and_ab_test").BooleanValue();
        _applyDetectAnr = plat::RemoteConfig::GetValue("and_apply_detect_anr").BooleanValue();
    } catch (const std::exception& e) {
        // Values read before the exception stay, the later ones keep their previous contents, and
        // the mix is still published below.
        MyLog::LogError(std::string("[RemoteConfig] reading the values failed: ") + e.what());
    }
    PublishToAds();
    LogRemoteConfig();
    // Set before the event is raised, and after publishing, so a listener finds the flag true and
    // the copies up to date.
    _initRemoteConfigDone = true;
    if (onInitRemoteConfigDone.HasListeners()) onInitRemoteConfigDone.Raise();
    if (!Prefs::IsPushEventFirstInstallApp()) {
        std::string version = CUtils::GetVerInstallApp();
        // Firebase event names accept only letters, digits and underscores, so version 1.2.3 is
        // sent as install_version_123.
        std::erase(version, '.');
        SendEvent("install_version_" + version);
        Prefs::IsPushEventFirstInstallApp(true);
    }
}

void FAC::LogRemoteConfig() const {
    // Prints the fields after their rules were applied, without the segment prefix: a service
    // value of 80 for level_start_show_ads shows as 50.
    for (const IntKey& k : INT_KEYS) MyLog::Log(std::string("[RemoteConfig] ") + k.suffix + " = " + std::to_string(this->*k.field));
    MyLog::Log("[RemoteConfig] period_interstital = " + _periodInterstitial);
    MyLog::Log("[RemoteConfig] promotion = " + _promotionStr);
    MyLog::Log(std::string("[RemoteConfig] promotion_enable = ") + (_promotioneEnable ? "true" : "false"));
    MyLog::Log(std::string("[RemoteConfig] ab_test = ") + (_enableAbTest ? "true" : "false"));
    MyLog::Log(std::string("[RemoteConfig] apply_detect_anr = ") + (_applyDetectAnr ? "true" : "false"));
}

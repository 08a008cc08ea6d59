// What a player is worth and how they behave with ads and purchases: stored counters of
// purchases, revenue, interstitial and rewarded views and clicks, and the two classifications
// derived from them (ad engagement and purchase behaviour) that remote configuration, records and
// the sale screens read. Also looks the player's country up once from a geolocation service.
// A component of the persistent object; the counters are stored values, so they read the same
// whether or not the component exists.
#pragma once
#include <optional>
#include <string>

#include "engine/Clock.h"
#include "engine/Node.h"
#include "engine/web/WebRequest.h"
#include "foundation/CPlayerPrefs.h"

enum class UserType { ZERO = 0, ENGAGED = 1, ADS_WHALE = 2 };
enum class PayingPredict { NONE = 0, BUY_CANCEL = 1, BUY_CONSUME = 2, BUY_NON_CONSUME = 3, BUY_BOTH = 4 };

class UserDetectController : public eng::Component {
public:
    static inline UserDetectController* _instance = nullptr;
    static UserDetectController* Instance() { return _instance; }

    // The web setting of the geolocation service's base address (its path is "/json").
    static constexpr const char* GEO_HOST_SETTING = "geolocation";

    // The reply of the geolocation service.
    struct Location {
        std::string status, country, countryCode, region, regionName, city, zip;
        double lat = 0, lon = 0;
        std::string timezone, isp, org, aas, query;
        // Null when the text is no JSON object.
        static std::optional<Location> FromJson(const std::string& text);
    };
    struct IpApiData {
        std::string country_name;
        static IpApiData CreateFromJSON(const std::string& jsonString);
    };

    eng::DateTime timeStartShowShop;  // written by the shop when it opens
    eng::DateTime timeClickBuyIap;    // the last buy tap
    bool IsHintClickShowShop() const { return _isHintClickShowShop; }
    void IsHintClickShowShop(bool v) { _isHintClickShowShop = v; }

    // Stored counters.
    static int numberOfInAppPurchases() { return CPlayerPrefs::GetInt("numberOfInAppPurchases", 0); }
    static void numberOfInAppPurchases(int v) { CPlayerPrefs::SetInt("numberOfInAppPurchases", v); }
    static float TotalRevIAP() { return CPlayerPrefs::GetFloat("total_rev_iap", 0.f); }
    static void TotalRevIAP(float v) { CPlayerPrefs::SetFloat("total_rev_iap", v); }
    static int PayingPredictType() { return CPlayerPrefs::GetInt("paying_user_type", 0); }
    static void PayingPredictType(int v) { CPlayerPrefs::SetInt("paying_user_type", v); }
    static int TotalInterView() { return CPlayerPrefs::GetInt("total_inter_view", 0); }
    static void TotalInterView(int v) { CPlayerPrefs::SetInt("total_inter_view", v); }
    static int TotalInterClick() { return CPlayerPrefs::GetInt("total_inter_click", 0); }
    static void TotalInterClick(int v) { CPlayerPrefs::SetInt("total_inter_click", v); }
    static int TotalViewReward() { return CPlayerPrefs::GetInt("total_view_reward", 0); }
    static void TotalViewReward(int v) { CPlayerPrefs::SetInt("total_view_reward", v); }
    static int TotalClickAdsReward() { return CPlayerPrefs::GetInt("total_click_ads_reward", 0); }
    static void TotalClickAdsReward(int v) { CPlayerPrefs::SetInt("total_click_ads_reward", v); }
    static double TotalRevAds() { return CPlayerPrefs::GetDouble("total_rev_Ads", 0.0); }
    static void TotalRevAds(double v) { CPlayerPrefs::SetDouble("total_rev_Ads", v); }
    static double TotalRevAds24H() { return CPlayerPrefs::GetDouble("total_rev_Ads_24h", 0.0); }
    static void TotalRevAds24H(double v) { CPlayerPrefs::SetDouble("total_rev_Ads_24h", v); }
    static int TotalAOAView() { return CPlayerPrefs::GetInt("total_aoa_view", 0); }
    static void TotalAOAView(int v) { CPlayerPrefs::SetInt("total_aoa_view", v); }
    static int TotalImpressionNativeAd() { return CPlayerPrefs::GetInt("total_imprestion_native_ad", 0); }
    static void TotalImpressionNativeAd(int v) { CPlayerPrefs::SetInt("total_imprestion_native_ad", v); }

    // A stored value outside 1..4 reads as NONE.
    static PayingPredict payingPredict() {
        int v = PayingPredictType();
        return v >= 1 && v <= 4 ? PayingPredict(v) : PayingPredict::NONE;
    }
    static void payingPredict(PayingPredict v) { PayingPredictType(int(v)); }
    static UserType GetUserType() {
        int views = TotalViewReward();
        return views > 10 ? UserType::ADS_WHALE : views > 0 ? UserType::ENGAGED : UserType::ZERO;
    }
    static bool IsUserBuyIAP();
    // A buy tap within 2 s of the shop opening counts as accidental (unless the shop came from
    // the hint button). Records the tap moment.
    bool IsUserIAPClickMistake();

    // Looks the country up once, while none is stored; the reply arrives on the main thread.
    void GetCountry();
    // The same lookup; `done` gets the stored or fetched code, or "" after a failure.
    void GetCountTryName(std::function<void(const std::string&)> done);
    static std::string GetSegmentName();
    static std::string getGroupSegment();
    static void SendSegment() {}
    // Old purchasers of 1.0.2 and 1.0.3 kept revenue but no purchase count.
    static void RecoveryOldUser();

    std::string TypeName() const override { return "UserDetectController"; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Lookup(std::function<void(const std::string&)> done);
    bool _isHintClickShowShop = false;
    bool _initFirstSegment = false;
    eng::WebHandle lookup_;  // cancelled with the component, so the reply never sees a dead one
    bool lookupRunning_ = false;
};

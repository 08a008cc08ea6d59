/*
 * Turns stored counters and prior play into the answers other code asks for: whether the player
 * has bought, whether a buy tap was accidental, and which level segment they fall in. It also
 * resolves the player's country, taking the stored code first and asking the web service only when
 * none is stored. Both public country calls end in Lookup, whose reply stores the code, so later
 * calls need no request. The purchase repair runs at Start, and a pending request is cancelled on
 * destruction.
 */
#include "online/UserDetectController.h"

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/web/WebConfig.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/ConfigController.h"
#include "foundation/MyLog.h"

// Only text that is not a JSON object gives null. An object lacking fields still gives a Location
// with blanks, which is why Lookup tests countryCode separately.
std::optional<UserDetectController::Location> UserDetectController::Location::FromJson(const std::string& text) {
    auto j = eng::JsonParse(text, "geolocation reply");
    if (!j || !j->is_object()) return std::nullopt;
    Location l;
    l.status = eng::JsonGet(*j, "status", "");
    l.country = eng::JsonGet(*j, "country", "");
    l.countryCode = eng::JsonGet(*j, "countryCode", "");
    l.region = eng::JsonGet(*j, "region", "");
    l.regionName = eng::JsonGet(*j, "regionName", "");
    l.city = eng::JsonGet(*j, "city", "");
    l.zip = eng::JsonGet(*j, "zip", "");
    l.lat = eng::JsonGet(*j, "lat", 0.0);
    l.lon = eng::JsonGet(*j, "lon", 0.0);
    l.timezone = eng::JsonGet(*j, "timezone", "");
    l.isp = eng::JsonGet(*j, "isp", "");
    l.org = eng::JsonGet(*j, "org", "");
    l.aas = eng::JsonGet(*j, "aas", "");
    l.query = eng::JsonGet(*j, "query", "");
    return l;
}

// Unreadable text yields an empty country_name, not a null result, so a caller has to test the
// string.
UserDetectController::IpApiData UserDetectController::IpApiData::CreateFromJSON(const std::string& jsonString) {
    IpApiData d;
    if (auto j = eng::JsonParse(jsonString, "country record"); j && j->is_object())
        d.country_name = eng::JsonGet(*j, "country_name", "");
    return d;
}

void UserDetectController::Awake() {
    if (!_instance) _instance = this;
}

void UserDetectController::Start() {
    _isHintClickShowShop = false;
    RecoveryOldUser();
}

// The reply callback holds a raw this, so the request is cancelled before the component goes. A
// second component that never became _instance leaves the registered one in place.
void UserDetectController::OnDestroy() {
    lookup_.Cancel();
    if (_instance == this) _instance = nullptr;
}

bool UserDetectController::IsUserBuyIAP() {
    PayingPredict p = payingPredict();
    return p == PayingPredict::BUY_CONSUME || p == PayingPredict::BUY_NON_CONSUME || p == PayingPredict::BUY_BOTH;
}

// The tap time is stored whatever the answer, so a call has a side effect. A tap 1.5 s or exactly
// 2.0 s after opening is a mistake, one at 2.1 s is not.
bool UserDetectController::IsUserIAPClickMistake() {
    timeClickBuyIap = eng::Clock::Now();
    if ((timeClickBuyIap - timeStartShowShop).TotalSeconds() > 2.0) return false;
    return !_isHintClickShowShop;
}

// The real number of purchases is not known here, so the count becomes 1, and that non-zero value
// makes later starts return at the first check.
void UserDetectController::RecoveryOldUser() {
    if (numberOfInAppPurchases() != 0) return;
    std::string version = CUtils::GetVerInstallApp();
    if ((version == "1.0.2" || version == "1.0.3") && TotalRevIAP() > 0) numberOfInAppPurchases(1);
}

// Works on the highest level reached plus one: 48 gives 49 and low, 49 gives 50 and medium, 149
// gives 150 and high. Without a ConfigController the number is 1, hence low.
std::string UserDetectController::GetSegmentName() {
    int n = (ConfigController::instance ? ConfigController::instance->GetLevelMaxReached() : 0) + 1;
    return n >= 150 ? "user_level_high" : n < 50 ? "user_level_low" : "user_level_medium";
}

std::string UserDetectController::getGroupSegment() {
    int n = (ConfigController::instance ? ConfigController::instance->GetLevelMaxReached() : 0) + 1;
    return n >= 150 ? "3" : n < 50 ? "1" : "2";
}

void UserDetectController::GetCountry() {
    if (!CUtils::GetCountry().empty()) return;
    Lookup(nullptr);
}

void UserDetectController::GetCountTryName(std::function<void(const std::string&)> done) {
    // A stored code is delivered before this call returns, while a fetched one arrives later, so
    // callers must cope with both.
    if (std::string stored = CUtils::GetCountry(); !stored.empty()) {
        if (done) done(stored);
        return;
    }
    Lookup(std::move(done));
}

void UserDetectController::Lookup(std::function<void(const std::string&)> done) {
    if (lookupRunning_) return;  // one request at a time
    if (eng::WebConfig::Get(GEO_HOST_SETTING).empty()) {
        // An offline build: the country stays unknown and the lookup is tried again next start.
        eng::Log::Info("[IP Adrress] GetCountry: no geolocation service is configured");
        if (done) done("");
        return;
    }
    lookupRunning_ = true;
    eng::WebRequest request;
    request.url = eng::WebConfig::Url(GEO_HOST_SETTING, "/json");
    request.headers = {{"Content-Type", "application/json; charset=utf-8"}, {"Connection", "keep-alive"}};
    // The reply lands on the main thread after the transfer; the frame loop never waits for it.
    lookup_ = eng::Web::Send(std::move(request), [this, done = std::move(done)](const eng::WebResponse& r) {
        // Lowered on success and failure alike, so a failed lookup can be tried again.
        lookupRunning_ = false;
        // Stays empty on both failure paths, where nothing is stored either, so the next
        // GetCountry asks again.
        std::string code;
        if (!r.ok) {
            eng::Log::Warning("[IP Adrress] GetCountry Error :" + r.error);
        } else if (auto location = Location::FromJson(r.body); !location || location->countryCode.empty()) {
            eng::Log::Warning("[IP Adrress] GetCountry Error :the reply holds no country code");
        } else {
            // The variable from the else-if condition is still in scope here and is known to hold
            // a value.
            code = location->countryCode;
            CUtils::SetCountry(code);
            MyLog::Log("GetCountry: " + code);
        }
        if (done) done(code);
    });
}

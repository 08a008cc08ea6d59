/*
 * Packs the player's local state into two JSON records and exchanges them with a cloud service.
 * The profile goes out under credentials issued to the install, the saved game under a token tied
 * to a mail address. Signing in runs RequestCode, VerifyCode, then KeepSession; SessionFor later
 * finds the token for an address. Reads and writes of the save share versions_, kept per token, so
 * an upload states which cloud version it builds on and a conflict leads to a merge and another
 * try. InitRealtimeDB has to run before the transfers, and answers reach the controller through a
 * handle because it may be gone by then.
 */
#include "online/RealtimeDBController.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Strings.h"
#include "events/AchievementController.h"
#include "foundation/CPlayerPrefs.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/CUtilsTime.h"
#include "foundation/ConfigController.h"
#include "foundation/CurrencyController.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "modes/DailyChallengeController.h"
#include "online/AttributionRecords.h"
#include "online/GameAnalyticsController.h"
#include "online/UserDetectController.h"
#include "shell/PlatformPrompts.h"
#include "platform/clouddb/CloudClient.h"
#include "server/Records.h"

namespace BI {
namespace {
using ojson = nlohmann::ordered_json;
namespace Cloud = plat::CloudClient;

// Gives a word, so a profile flag such as removeAdsStatus travels as the string "True" and not as
// a JSON boolean.
std::string TrueFalse(bool v) { return v ? "True" : "False"; }

// The default branch also takes the value -1, which InitGroup sets for a number outside its range.
std::string GroupName(ABTestGroup g) {
    switch (g) {
        case ABTestGroup::A: return "A";
        case ABTestGroup::B: return "B";
        default: return "NONE";
    }
}

// Works byte by byte. The cast matters because std::tolower is undefined for a negative char,
// which bytes above 127 can be.
std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Cuts from the first to the last non-blank character: "  ab " has a=2 and b=3, so two characters
// are kept. A string of blanks has no such character, and the npos test must catch it before
// substr is reached.
std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// Keeps empty pieces, so the piece count is the number of dashes plus one: "5--7" gives "5", ""
// and "7", and an empty string gives one empty piece. GetUserProfile relies on this when it tests
// for four pieces.
std::vector<std::string> SplitDash(const std::string& s) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = s.find('-', start);
        parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

// Hours are padded to six digits and do not wrap into days: 3725 seconds gives "000001:02:05". The
// largest int is 596523 hours, which still fits the six digits.
std::string SessionTimeText(int seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%06d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return buf;
}

// Lower case because sessions are saved under a lower-case address and the two are compared as
// plain strings.
std::string StoredMail() { return Lower(Prefs::EmailUserLogin()); }

// The save version a host answered; nothing when it is there but no whole number (a host that
// lies is not believed).
std::optional<int64_t> VersionOf(const nlohmann::json& body) {
    // An answer with no version counts as version 0, the number an upload sends when it has no
    // earlier copy to build on. A value such as "7" or 7.5 is present but not whole, so it gives
    // nothing; callers choose between refusing that and falling back to 0.
    if (!body.is_object() || !body.contains("version")) return int64_t(0);
    const auto& v = body["version"];
    if (v.is_number_integer()) return v.get<int64_t>();
    return std::nullopt;
}

// Works on the data string, so the total of a cloud record can be computed the same way as the
// device's own.
int TotalDaily(const std::string& dailyData) { return DailyChallengeController::TotalLevelCompletedOf(dailyData); }

// A missing key and a value of the wrong type both give def, so one odd field does not spoil the
// rest of the object. Numbers are converted to T: 7.9 read as an int becomes 7. A JSON true is not
// a number and gives def for an int.
template <class T>
T Field(const nlohmann::json& j, const char* key, T def) {
    auto it = j.find(key);
    if (it == j.end()) return def;
    if constexpr (std::is_same_v<T, std::string>) return it->is_string() ? it->template get<std::string>() : def;
    else if constexpr (std::is_same_v<T, bool>) return it->is_boolean() ? it->template get<bool>() : def;
    else return it->is_number() ? it->template get<T>() : def;
}
}  // namespace

// The ordered type keeps the fields in the order written here. The key strings, spelling included,
// are the names the service receives, so renaming one changes the stored data and not just this
// code.
std::string UserProfile::ToJson() const {
    ojson j;
    j["userId"] = userId;
    j["language"] = language;
    j["totalSessionTime"] = totalSessionTime;
    j["installTime"] = installTime;
    j["verInstall"] = verInstall;
    j["facebookID"] = facebookID;
    j["gold"] = gold;
    j["levelMax"] = levelMax;
    j["levelMaxDL"] = levelMaxDL;
    j["removeAdsStatus"] = removeAdsStatus;
    j["payingUser"] = payingUser;
    j["payingPredict"] = payingPredict;
    j["rewardedCount"] = rewardedCount;
    j["interstitalCount"] = interstitalCount;
    j["rewardedClick"] = rewardedClick;
    j["interstitalClick"] = interstitalClick;
    j["revIAP"] = revIAP;
    j["revAds"] = revAds;
    j["levelFirstBuyIAP"] = levelFirstBuyIAP;
    j["ofssetDayBuyIAP"] = ofssetDayBuyIAP;
    j["goldBeforeBuyIAP"] = goldBeforeBuyIAP;
    j["mediaSourceBuyIAP"] = mediaSourceBuyIAP;
    j["iadAttribution"] = iadAttribution;
    j["iadCampaignId"] = iadCampaignId;
    j["iadCampaignName"] = iadCampaignName;
    j["iadPurchaseDate"] = iadPurchaseDate;
    j["iadClickDate"] = iadClickDate;
    j["iadAdgroupId"] = iadAdgroupId;
    j["iadAdgroupName"] = iadAdgroupName;
    j["iadCountryOrRegion"] = iadCountryOrRegion;
    j["iadKeyword"] = iadKeyword;
    j["iadKeywordId"] = iadKeywordId;
    j["iadKeywordMatchtype"] = iadKeywordMatchtype;
    j["modeTest"] = modeTest;
    j["abTestGroup"] = abTestGroup;
    j["allowATT"] = allowATT;
    j["allowNotify"] = allowNotify;
    j["levelMaxVip"] = levelMaxVip;
    return j.dump();
}

// These keys must stay identical to those in UserSavedGame::FromJson. A key changed on one side
// alone raises no error: the reader would quietly take the default, for instance 0 gold.
std::string UserSavedGame::ToJson() const {
    ojson j;
    j["mail"] = mail;
    j["platform"] = platform;
    j["level_max"] = level_max;
    j["level_daily_max"] = level_daily_max;
    j["level_wordspelling_max"] = level_wordspelling_max;
    j["modify_date"] = modify_date;
    j["gold"] = gold;
    j["remove_ads"] = remove_ads;
    j["score"] = score;
    j["level_max_vip"] = level_max_vip;
    j["user_id"] = user_id;
    j["daily_streak"] = daily_streak;
    j["magic_key"] = magic_key;
    j["hint"] = hint;
    j["pick_up"] = pick_up;
    j["bee"] = bee;
    j["pow_up"] = pow_up;
    j["rocket"] = rocket;
    j["spin"] = spin;
    j["level_point_done"] = level_point_done;
    j["daily_data"] = daily_data;
    j["achievement_progress"] = achievement_progress;
    return j.dump();
}

// Parsing runs without exceptions, so broken text and anything but an object give nullopt. Missing
// fields do not: "{}" yields a record of zeros and empty strings. That is why ReadCloudCopy runs
// its field check before calling this.
std::optional<UserSavedGame> UserSavedGame::FromJson(const std::string& text) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    UserSavedGame r;
    r.mail = Field<std::string>(j, "mail", "");
    r.platform = Field<std::string>(j, "platform", "");
    r.level_max = Field(j, "level_max", 0);
    r.level_daily_max = Field(j, "level_daily_max", 0);
    r.level_wordspelling_max = Field(j, "level_wordspelling_max", 0);
    r.modify_date = Field<std::string>(j, "modify_date", "");
    r.gold = Field(j, "gold", 0);
    r.remove_ads = Field(j, "remove_ads", false);
    r.score = Field(j, "score", 0);
    r.level_max_vip = Field(j, "level_max_vip", 0);
    r.user_id = Field<std::string>(j, "user_id", "");
    r.daily_streak = Field(j, "daily_streak", 0);
    r.magic_key = Field<std::string>(j, "magic_key", "");
    r.hint = Field(j, "hint", 0);
    r.pick_up = Field(j, "pick_up", 0);
    r.bee = Field(j, "bee", 0);
    r.pow_up = Field(j, "pow_up", 0);
    r.rocket = Field(j, "rocket", 0);
    r.spin = Field(j, "spin", 0);
    r.level_point_done = Field(j, "level_point_done", 0);
    r.daily_data = Field<std::string>(j, "daily_data", "");
    r.achievement_progress = Field<std::string>(j, "achievement_progress", "");
    return r;
}

// The first instance stays; a later one destroys itself and leaves Instance untouched.
void RealtimeDBController::Awake() {
    if (Instance && Instance != this) {
        eng::Node::Destroy(this);
        return;
    }
    Instance = this;
}

// A duplicate removed by Awake also comes through here, and must not clear the pointer to the
// instance that is still in use.
void RealtimeDBController::OnDestroy() {
    if (Instance != this) return;
    Instance = nullptr;
}

// Without a config object the live data set is chosen.
std::string RealtimeDBController::RootPath() {
    return ConfigController::instance && ConfigController::instance->FinalTestMode ? DATA_SET_TEST : DATA_SET_LIVE;
}

// root_ has to be set before the post, since PutProfile builds its path from it. The test or live
// choice is made at this moment; switching FinalTestMode afterwards does not move root_ by itself.
void RealtimeDBController::InitRealtimeDB() {
    MyLog::Log("InitRealtimeDB ok");
    root_ = RootPath();
    BIManager::PostLevelMaxProfileToDB();
}

// Takes a fresh snapshot from preferences, counters and controllers, with most numbers turned into
// text. Missing controllers are tolerated: without a config the two level maxima are "0".
// InitGroup should have run earlier, because abTestGroup is copied as it stands.
UserProfile RealtimeDBController::GetUserProfile(const std::string& userId) const {
    UserProfile p;
    auto* config = ConfigController::instance;
    p.userId = userId;
    p.language = std::to_string(CUtils::GetIDLanguage());
    // Saving comes before the read on the next line, so a total updated by the save is the one
    // reported.
    if (GameAnalyticsController::instance) GameAnalyticsController::instance->SaveTotalSessionTime();
    p.totalSessionTime = SessionTimeText(CUtils::GetTotalSessionTime());
    // Kept as ticks because the day offset of the first purchase is computed from it further down.
    int64_t installTicks = CUtils::GetDateInstallApp();
    p.installTime = CUtils::ConvertDateTimeFunnelD0(eng::DateTime::FromTicks(installTicks));
    p.verInstall = CUtils::GetVerInstallApp();
    // The trimmed copy only decides whether there is an id: blank text is reported as "0", while a
    // real id goes out exactly as stored.
    std::string fb = Trim(CUtils::GetUserIdFB());
    p.facebookID = fb.empty() ? "0" : CUtils::GetUserIdFB();
    p.gold = std::to_string(CurrencyController::GetBalance());
    p.levelMax = std::to_string(config ? config->GetLevelMaxReached() : 0);
    p.levelMaxDL = std::to_string(Prefs::currentLevelDaily());
    p.removeAdsStatus = TrueFalse(CUtils::IsAdsRemoved());
    p.payingUser = std::to_string(UserDetectController::numberOfInAppPurchases());
    p.payingPredict = std::to_string(int(UserDetectController::payingPredict()));
    p.rewardedCount = std::to_string(UserDetectController::TotalViewReward());
    p.interstitalCount = std::to_string(UserDetectController::TotalInterView() + UserDetectController::TotalAOAView());
    p.rewardedClick = std::to_string(UserDetectController::TotalClickAdsReward());
    p.interstitalClick = std::to_string(UserDetectController::TotalInterClick());
    p.revIAP = CPlayerPrefs::FormatFloat(UserDetectController::TotalRevIAP());
    p.revAds = CPlayerPrefs::FormatDouble(UserDetectController::TotalRevAds());

    // The level funnel: first-hint level, first-purchase level, their two moments (UTC ticks).
    auto funnel = SplitDash(Trim(CUtils::GetLevelFunnel()));
    // With any other number of pieces the purchase level and day offset keep their defaults. For
    // "3-12-T1-T2" the purchase level is "12" and T2 is the purchase moment.
    if (funnel.size() == 4) {
        p.levelFirstBuyIAP = funnel[1];
        long long buyTicks = std::atoll(funnel[3].c_str());
        // Integer division drops the started day, so a purchase two and a half days after the
        // install gives 2. An unreadable moment becomes 0 ticks in atoll, which makes the
        // difference negative, and the clamp below turns that into 0.
        long long days = (buyTicks - installTicks) / eng::TimeSpan::TicksPerDay;
        p.ofssetDayBuyIAP = std::to_string(std::max(0LL, days));
    }
    p.goldBeforeBuyIAP = "0";
    // The conversion text is parsed only once there has been a purchase. Without one, or when the
    // text does not parse, mediaSourceBuyIAP keeps its default.
    if (UserDetectController::numberOfInAppPurchases() > 0)
        if (auto conversion = ConversionData::FromJson(CUtils::GetConversionData()); conversion)
            p.mediaSourceBuyIAP = conversion->media_source;

    // Text that is no JSON object leaves the iad fields at their defaults. Inside an object,
    // iadAttribution must be a real JSON boolean to count as true, and the other fields must be
    // strings to be taken over.
    auto asa = nlohmann::json::parse(CUtils::GetSearchAdsAttribution(), nullptr, false);
    if (!asa.is_discarded() && asa.is_object()) {
        p.iadAttribution = TrueFalse(Field(asa, "iadAttribution", false));
        p.iadCampaignId = Field<std::string>(asa, "iadCampaignId", "");
        p.iadCampaignName = Field<std::string>(asa, "iadCampaignName", "");
        p.iadPurchaseDate = Field<std::string>(asa, "iadPurchaseDate", "");
        p.iadClickDate = Field<std::string>(asa, "iadClickDate", "");
        p.iadAdgroupId = Field<std::string>(asa, "iadAdgroupId", "");
        p.iadAdgroupName = Field<std::string>(asa, "iadAdgroupName", "");
        p.iadCountryOrRegion = Field<std::string>(asa, "iadCountryOrRegion", "");
        p.iadKeyword = Field<std::string>(asa, "iadKeyword", "");
        p.iadKeywordId = Field<std::string>(asa, "iadKeywordId", "");
        p.iadKeywordMatchtype = Field<std::string>(asa, "iadKeywordMatchtype", "");
    }
    // One of the three switches is enough to mark the profile as coming from a test.
    bool testing = DeviceTest || (config && (config->DevTestMode || config->FinalTestMode));
    p.modeTest = TrueFalse(testing);
    p.abTestGroup = GroupName(abTestGroup);
    // The null test comes first, so without a tracking prompt object the answer is false.
    p.allowATT = RequestATTracking::Instance && RequestATTracking::Instance->IsAllowed();
    p.allowNotify = false;
    p.levelMaxVip = std::to_string(config ? config->GetLevelMaxReachedVip() : 0);
    return p;
}

// Before initialisation this logs and returns without calling the callback, so a caller must not
// wait on it in that state. Otherwise the profile is frozen as text here, and later changes to the
// player's state do not reach this write.
void RealtimeDBController::SetUserUserProfile(const UserProfile& profile, std::function<void(bool)> callback) {
    if (!IsInit()) {
        MyLog::Log("SetUserUserProfile InitRealtimeDB not init");
        return;
    }
    PutProfile(profile.ToJson(), /*mayRenew*/ true, std::move(callback));
}

// Profiles are written under this install's own credentials, issued by the service once.
void RealtimeDBController::WithInstall(std::function<void(const std::string&)> then) {
    // Hands then an authorisation header value. With stored credentials it runs at once, before
    // this method returns; otherwise it runs when the service answers. An empty string means none
    // were issued, so a caller has to test for that before sending.
    auto stored = nlohmann::json::parse(Prefs::CloudInstall(), nullptr, false);
    if (stored.is_object() && stored.value("id", "") != "" && stored.value("secret", "") != "") {
        then("Install " + stored.value("id", "") + ":" + stored.value("secret", ""));
        return;
    }
    // The waiter is queued before the pending test so that calls made while a request is running
    // share its answer. Three profile writes at first start lead to one POST and three waiters.
    installWaiters_.push_back(std::move(then));
    if (installPending_) return;
    installPending_ = true;
    auto alive = eng::HandleOf(this);
    Cloud::Call("POST", "/v1/installs", nlohmann::json::object(), "", [alive](const Cloud::Answer& a) {
        // If the controller is gone, its waiting list went with it and there is nobody left to
        // answer.
        auto* self = alive.get();
        if (!self) return;
        std::string auth;
        if (a.ok() && a.body.is_object() && a.body.value("install", "") != "" && a.body.value("secret", "") != "") {
            // The service calls the id "install", while the stored form calls it "id", the name
            // the check at the top of this method looks for. A failed answer stores nothing, so a
            // later call asks again.
            Prefs::CloudInstall(nlohmann::json{{"id", a.body["install"]}, {"secret", a.body["secret"]}}.dump());
            auth = "Install " + a.body.value("install", "") + ":" + a.body.value("secret", "");
        }
        // The flag is reset and the list moved out before a waiter runs. A waiter may lead back
        // into WithInstall, and that must neither find a finished request marked as pending nor
        // add to the vector being looped over.
        self->installPending_ = false;
        auto waiters = std::move(self->installWaiters_);
        self->installWaiters_.clear();
        for (auto& w : waiters) w(auth);
    });
}

// The body is kept as text in both callbacks so the same profile can be sent a second time after
// new credentials are issued.
void RealtimeDBController::PutProfile(const std::string& body, bool mayRenew, std::function<void(bool)> callback) {
    auto alive = eng::HandleOf(this);
    WithInstall([alive, body, mayRenew, callback = std::move(callback)](const std::string& auth) {
        if (auth.empty()) {
            eng::Log::Warning("SetUserUserProfile error: the cloud service issued no install id");
            if (callback) callback(false);
            return;
        }
        auto* self = alive.get();
        if (!self) return;
        // The text comes from UserProfile::ToJson, so parsing it back is expected to succeed; the
        // path depends on the root_ chosen in InitRealtimeDB.
        Cloud::Call("PUT", "/v1/" + self->root_ + "/profile", nlohmann::json::parse(body), auth,
                    [alive, body, mayRenew, callback](const Cloud::Answer& a) {
                        auto* self = alive.get();
                        // Credentials of another service (or a wiped one): ask for new ones once.
                        if (a.status == 401 && mayRenew && self) {
                            // The stored pair must be dropped first, or WithInstall would return
                            // the refused one again. Passing false means a second 401 falls
                            // through to the warning, so one profile causes at most two PUTs.
                            Prefs::CloudInstall("");
                            self->PutProfile(body, false, callback);
                            return;
                        }
                        if (!a.ok()) eng::Log::Warning("SetUserUserProfile error: " + a.error);
                        if (callback) callback(a.ok());
                    });
    });
}

// Sends without reporting back: the outcome goes to the log and the caller learns nothing of it.
void RealtimeDBController::SynDataUserProfile(const UserProfile& profile) {
    SetUserUserProfile(profile, [](bool ok) { MyLog::Log("[REALTIME DATABASE] SynDataUSerModel: ok=" + TrueFalse(ok)); });
}

// Returns the text and writes no log itself. The purchase bill, purchase failures and ANR group at
// the end are read from storage at the time of the call, not from p, so they can be newer than the
// rest. Some profile fields, payingPredict among them, are not listed.
std::string RealtimeDBController::LogUserProfile(const UserProfile& p) {
    std::string s = "- userId: " + p.userId;
    // The line break goes in front of the label, so the text ends without one.
    auto line = [&s](const char* label, const std::string& v) { s += std::string("\n") + label + v; };
    line("- langue: ", p.language);
    line("- totalSessionTime: ", p.totalSessionTime);
    line("- installTime: ", p.installTime);
    line("- verInstall: ", p.verInstall);
    line("- facebookID: ", p.facebookID);
    line("- gold: ", p.gold);
    line("- levelMax: ", p.levelMax);
    line("- levelMaxDL: ", p.levelMaxDL);
    line("- levelMaxVip: ", p.levelMaxVip);
    line("- removeAdsStatus: ", p.removeAdsStatus);
    line("- payingUser: ", p.payingUser);
    line("- rewardedCount: ", p.rewardedCount);
    line("- interstitalCount: ", p.interstitalCount);
    line("- rewardedClick: ", p.rewardedClick);
    line("- interstitalClick: ", p.interstitalClick);
    line("- revIAP: ", p.revIAP);
    line("- revAds: ", p.revAds);
    line("- levelFirstBuyIAP: ", p.levelFirstBuyIAP);
    line("- ofssetDayBuyIAP: ", p.ofssetDayBuyIAP);
    line("- goldBeforeBuyIAP: ", p.goldBeforeBuyIAP);
    line("- mediaSourceBuyIAP: ", p.mediaSourceBuyIAP);
    line("- iadAttribution: ", p.iadAttribution);
    line("- iadCampaignId: ", p.iadCampaignId);
    line("- iadCampaignName: ", p.iadCampaignName);
    line("- iadPurchaseDate: ", p.iadPurchaseDate);
    line("- iadClickDate: ", p.iadClickDate);
    line("- iadAdgroupId: ", p.iadAdgroupId);
    line("- iadAdgroupName: ", p.iadAdgroupName);
    line("- iadCountryOrRegion: ", p.iadCountryOrRegion);
    line("- iadKeyword: ", p.iadKeyword);
    line("- iadKeywordId: ", p.iadKeywordId);
    line("- iadKeywordMatchtype: ", p.iadKeywordMatchtype);
    line("- modeTest: ", p.modeTest);
    line("- abTestGroup: ", p.abTestGroup);
    line("IAP_BILL : ", CUtils::GetIapBill());
    line("-IAP_FAIL: ", CUtils::GetIapFail());
    line("- ANR Group: G", std::to_string(Prefs::UserAnrGroup()));
    return s;
}

std::string RealtimeDBController::ConvertMailToId(const std::string& mail) {
    std::string id;
    for (char c : mail) {
        if (c == '.') continue;
        id += c == '@' ? '_' : c;
    }
    return id;
}

// Reads the current device state afresh on each call, so two calls around a restore can differ;
// CheckGameDataHasbeenInServer makes use of that. Without a config both level maxima are 0.
// magic_key is not filled and keeps its default.
UserSavedGame RealtimeDBController::BuildUserSavedGame() {
    auto* config = ConfigController::instance;
    UserSavedGame r;
    r.mail = StoredMail();
    r.platform = "EDITOR";  // neither an Android nor an iOS device
    r.level_max = config ? config->GetLevelMaxReached() : 0;
    r.level_daily_max = Prefs::currentLevelDaily();
    r.level_wordspelling_max = Prefs::CurrentWordSpellingLevel();
    eng::DateTime today = eng::Clock::Now();
    // Day, month, year without padding, so the fifth of March starts with "5/3/". Text in this
    // form does not sort by time, and the merge rule does not look at it.
    r.modify_date = std::to_string(today.Day()) + "/" + std::to_string(today.Month()) + "/" + std::to_string(today.Year());
    r.gold = CurrencyController::GetBalance();
    r.remove_ads = CUtils::IsAdsRemoved();
    r.score = CUtils::GetScoreUser();
    r.level_max_vip = config ? config->GetLevelMaxReachedVip() : 0;
    r.user_id = GameAnalyticsController::GetAfUserId();
    r.daily_streak = Prefs::MaxDailyStreak();
    r.hint = Prefs::numHint();
    r.pick_up = Prefs::numPickUp();
    r.bee = CurrencyController::GetBee();
    r.pow_up = Prefs::numPowUp();
    r.rocket = Prefs::NumRocket();
    r.spin = Prefs::NumLuckySpin();
    r.level_point_done = CUtils::GetLevelPointDone();
    r.daily_data = Prefs::DailyChallengeData();
    r.achievement_progress = AchievementController::GetAchievementString();
    return r;
}

// The cloud must be level or ahead in all three measures, and a tie goes to the cloud, which saves
// a pointless upload. A cloud at level 50 with VIP level 5 does not win over a device at 40 and 6.
// Gold, hints and other items play no part.
bool RealtimeDBController::CloudCopyWins(const UserSavedGame& cloud, const UserSavedGame& device) {
    return cloud.level_max >= device.level_max && cloud.level_max_vip >= device.level_max_vip &&
           TotalDaily(cloud.daily_data) >= TotalDaily(device.daily_data);
}

// Judged from local data without asking the service: the saved session must hold a token and
// belong to the stored address. A session revoked elsewhere still counts until a request comes
// back with 401 and SessionLost drops it.
bool RealtimeDBController::SignedIn() {
    auto session = nlohmann::json::parse(Prefs::CloudSession(), nullptr, false);
    return session.is_object() && !StoredMail().empty() && session.value("email", "") == StoredMail() &&
           session.value("token", "") != "";
}

// Touches the saved session alone; a token still pending in memory stays usable through
// SessionFor.
void RealtimeDBController::ClearSession() { Prefs::CloudSession(""); }

// The token is read before the session is wiped, because the DELETE needs it. Its answer is not
// awaited, so the device is signed out locally even when the service cannot be reached.
void RealtimeDBController::SignOutSession() {
    auto session = nlohmann::json::parse(Prefs::CloudSession(), nullptr, false);
    std::string token = session.is_object() ? session.value("token", "") : std::string();
    if (!token.empty()) Cloud::Call("DELETE", "/v1/sessions", nullptr, "Bearer " + token, nullptr);
    pendingMail_.clear();
    pendingToken_.clear();
    ClearSession();
}

// Returns an empty string when the address has no session. A freshly verified address is looked up
// first, so its save can be checked before the sign-in is made permanent, while the old session
// still answers for the stored address.
std::string RealtimeDBController::SessionFor(const std::string& mailRaw) const {
    std::string mail = Lower(Trim(mailRaw));
    // Needed before the next comparison: pendingMail_ is empty when nothing is pending, and an
    // empty address would match it.
    if (mail.empty()) return {};
    if (mail == pendingMail_) return pendingToken_;
    auto session = nlohmann::json::parse(Prefs::CloudSession(), nullptr, false);
    if (session.is_object() && mail == StoredMail() && session.value("email", "") == mail)
        return session.value("token", "");
    return {};
}

// Second half of signing in: writes the token from VerifyCode to storage, but only for the address
// that was verified. It does not set the stored mail, so SignedIn turns true once that holds the
// same address too.
void RealtimeDBController::KeepSession(const std::string& mailRaw) {
    std::string mail = Lower(Trim(mailRaw));
    if (mail.empty() || mail != pendingMail_ || pendingToken_.empty()) return;
    Prefs::CloudSession(nlohmann::json{{"email", mail}, {"token", pendingToken_}}.dump());
}

// The callback tells whether the service accepted the request, not whether a code reached the
// player.
void RealtimeDBController::RequestCode(const std::string& mail, std::function<void(bool)> callback) {
    auto alive = eng::HandleOf(this);
    Cloud::Call("POST", "/v1/codes", {{"email", mail}}, "",
                [alive, mail = Lower(Trim(mail)), callback = std::move(callback)](const Cloud::Answer& a) {
                    if (!a.ok()) eng::Log::Warning("[CloudSave] the code was not sent: " + a.error);
                    auto* self = alive.get();
                    if (a.ok() && self && a.body.is_object()) {
                        // The request id is remembered together with its address, and a newer
                        // request replaces both. VerifyCode sends the id only when the address
                        // matches.
                        self->codeMail_ = mail;
                        self->codeRequest_ = a.body.value("request", "");
                    }
                    if (callback) callback(a.ok());
                });
}

// Trades the code for a session token and reduces the answer to a CodeCheck. The token is held in
// memory only; KeepSession makes it last.
void RealtimeDBController::VerifyCode(const std::string& mailRaw, const std::string& code,
                                      std::function<void(CodeCheck)> callback) {
    std::string mail = Lower(Trim(mailRaw));
    auto alive = eng::HandleOf(this);
    nlohmann::json body = {{"email", mail}, {"code", code}};
    // Names the request the code belongs to. If the service gave no id, or the address is another
    // one, the field is left out and the code is sent with the address alone.
    if (mail == codeMail_ && !codeRequest_.empty()) body["request"] = codeRequest_;
    Cloud::Call("POST", "/v1/sessions", body, "",
                [alive, mail, callback = std::move(callback)](const Cloud::Answer& a) {
                    // Stays in place for network failures, for other status codes and for a
                    // success that carries no token.
                    CodeCheck result = CodeCheck::Unreachable;
                    if (a.ok() && a.body.is_object() && a.body.value("token", "") != "") {
                        if (auto* self = alive.get()) {
                            self->pendingMail_ = mail;
                            self->pendingToken_ = a.body.value("token", "");
                        }
                        result = CodeCheck::Verified;
                    } else if (a.status == 401) {
                        // A 401 has two meanings here: the error "wrong_code" is a mistyped code,
                        // and other 401 answers are treated as an expired one.
                        bool wrong = a.body.is_object() && a.body.value("error", "") == "wrong_code";
                        result = wrong ? CodeCheck::Wrong : CodeCheck::Expired;
                    } else if (a.status == 400 || a.status == 429) {
                        // A malformed request and too many tries are reported like a wrong code.
                        result = CodeCheck::Wrong;
                    }
                    if (callback) callback(result);
                });
}

// A given address replaces the stored one, which allows saving under an address that is verified
// but not yet stored.
void RealtimeDBController::PostUserSaveGame(std::function<void(bool)> callback, const std::string& mail) {
    UserSavedGame record = BuildUserSavedGame();
    if (!mail.empty()) record.mail = mail;
    PostUserSaveGame(std::move(callback), std::move(record));
}

// Takes a finished record, so a merged one can be sent unchanged. The token is looked up by the
// record's own address, which ties the save to the matching session.
void RealtimeDBController::PostUserSaveGame(std::function<void(bool)> callback, UserSavedGame record) {
    std::string token = SessionFor(record.mail);
    // No session for the address is no sign-in, whatever address is stored.
    if (Trim(record.mail).empty() || token.empty()) {
        MyLog::Log("User Not Loggin");
        if (callback) callback(false);
        return;
    }
    if (!IsInit()) {
        MyLog::Log("SetUserUserProfile InitRealtimeDB not init");
        if (callback) callback(false);
        return;
    }
    // Three conflicts may be resolved, so one save takes at most four PUTs before it gives up.
    Upload(std::move(record), token, /*conflictsLeft*/ 3, std::move(callback));
}

// A write carries the version it was based on; when another device wrote first the service
// refuses it, and the merge rule runs again on the fresh record before a new try.
void RealtimeDBController::Upload(UserSavedGame record, const std::string& token, int conflictsLeft,
                                  std::function<void(bool)> callback) {
    auto alive = eng::HandleOf(this);
    // A token without an entry in versions_ yields 0, meaning the write builds on no earlier copy.
    nlohmann::json body = {{"version", versions_[token]}, {"record", nlohmann::json::parse(record.ToJson())}};
    Cloud::Call("PUT", SavePath(), body, "Bearer " + token,
                [alive, record, token, conflictsLeft, callback = std::move(callback)](const Cloud::Answer& a) mutable {
                    auto* self = alive.get();
                    if (!self) return;
                    if (a.ok()) {
                        // The version the service gave this write becomes the base of the next
                        // one; without the update the next save would run into a conflict with
                        // itself.
                        self->versions_[token] = VersionOf(a.body).value_or(0);
                        if (callback) callback(true);
                        return;
                    }
                    if (a.status == 409 && a.body.is_object() && conflictsLeft > 0) {
                        // Taken over before the retry, which would otherwise send the outdated
                        // number and be refused again.
                        self->versions_[token] = VersionOf(a.body).value_or(0);
                        auto cloud = ReadCloudCopy(a.body, StoredMail()).record;
                        if (cloud && CloudCopyWins(*cloud, record)) {
                            MyLog::Log("CheckGameDataHasbeenInServer Cancel PostUserSaveGame");
                            // False here means that nothing was written, though nothing failed:
                            // the cloud copy is already at least as far.
                            if (callback) callback(false);
                            return;
                        }
                        if (cloud) {
                            // Only the two level maxima are merged. With the device at 40 and the
                            // cloud at 50 the record goes out with 50, while gold, items and daily
                            // data stay the device's.
                            record.level_max = std::max(record.level_max, cloud->level_max);
                            record.level_max_vip = std::max(record.level_max_vip, cloud->level_max_vip);
                        }
                        // The record and callback are moved on to the next try, which is why the
                        // lambda is mutable; they must not be used after this line.
                        self->Upload(std::move(record), token, conflictsLeft - 1, std::move(callback));
                        return;
                    }
                    if (a.status == 401) self->SessionLost(token);
                    eng::Log::Warning("PostUserSaveGame error: " + a.error);
                    if (callback) callback(false);
                });
}

// Compares tokens before dropping anything, so a late 401 for an old session does not sign out a
// newer one. The pending and the saved session are tested separately, as either or both may hold
// this token.
void RealtimeDBController::SessionLost(const std::string& token) {
    // An expired or revoked session: the device is no longer signed in.
    if (token == pendingToken_) pendingToken_.clear(), pendingMail_.clear();
    auto session = nlohmann::json::parse(Prefs::CloudSession(), nullptr, false);
    if (session.is_object() && session.value("token", "") == token) ClearSession();
}

// False covers more than a missing copy: no session, no initialisation and a failed request give
// it too. A caller cannot conclude from it that the cloud is empty.
void RealtimeDBController::CheckEmailIsOnServer(const std::string& mail, std::function<void(bool)> callback) {
    std::string token = SessionFor(mail);
    if (mail.empty() || !IsInit() || token.empty()) {
        if (callback) callback(false);
        return;
    }
    auto alive = eng::HandleOf(this);
    Cloud::Call("GET", SavePath(), nullptr, "Bearer " + token,
                [alive, token, callback = std::move(callback)](const Cloud::Answer& a) {
                    bool found = false;
                    auto* self = alive.get();
                    if (!a.ok()) {
                        if (a.status == 401 && self) self->SessionLost(token);
                        eng::Log::Warning("CheckGameDataHasbeenInServer: error = " + a.error);
                    } else if (a.body.is_object() && a.body["record"].is_object()) {
                        std::string raw = a.body["record"].dump();
                        MyLog::Log("CheckGameDataHasbeenInServer get ok: " + raw);
                        // Remembered so that an upload following this check builds on the version
                        // just seen.
                        if (self) self->versions_[token] = VersionOf(a.body).value_or(0);
                        // There is a copy; whether it can be used is the restore's to say.
                        found = true;
                    }
                    if (callback) callback(found);
                });
}

// Yields either a record or a reason in refusal. The version is judged first, then the fields,
// then the conversion. It changes no shared state, so the caller decides whether to adopt the
// version.
RealtimeDBController::CloudCopy RealtimeDBController::ReadCloudCopy(const nlohmann::json& body, const std::string& mail) {
    CloudCopy copy;
    auto version = VersionOf(body);
    if (!version) {
        copy.refusal = "its version is no number";
        return copy;
    }
    copy.version = *version;
    // Every value is checked for its type and range as the service checks what it stores; one
    // bad value refuses the whole record.
    cloud::Records::Checked checked = cloud::Records::CheckSave(body.is_object() ? body["record"] : body, mail);
    if (!checked.json) {
        copy.refusal = "field \"" + checked.badField + "\" is of the wrong type or out of range";
        return copy;
    }
    // Reads the text returned by the check and not the raw answer, so the values used are those
    // that passed.
    copy.record = UserSavedGame::FromJson(*checked.json);
    if (!copy.record) copy.refusal = "it is no record";
    return copy;
}

// Restores and then reconciles. callback receives a copy that passed the check, refused is called
// when one exists but failed it, and neither is called without a session, before initialisation,
// after a failed request or when the cloud holds no record. A caller waiting for an end must allow
// for those cases.
void RealtimeDBController::CheckGameDataHasbeenInServer(std::function<void(const UserSavedGame&)> callback,
                                                        const std::string& mailGiven, std::function<void()> refused) {
    std::string mail = mailGiven.empty() ? StoredMail() : mailGiven;
    std::string token = SessionFor(mail);
    if (mail.empty() || token.empty()) {
        MyLog::Log("[FB] GetGameDataFromServer: user not login");
        return;
    }
    if (!IsInit()) return;
    auto alive = eng::HandleOf(this);
    Cloud::Call("GET", SavePath(), nullptr, "Bearer " + token,
                [alive, token, mail, callback = std::move(callback), refused = std::move(refused)](const Cloud::Answer& a) {
                    auto* self = alive.get();
                    if (!self) return;
                    auto uploaded = [](bool ok) {
                        MyLog::Log("CheckGameDataHasbeenInServer PostUserSaveGame: ok=" + TrueFalse(ok));
                    };
                    if (!a.ok()) {
                        if (a.status == 401) self->SessionLost(token);
                        eng::Log::Warning("CheckGameDataHasbeenInServer: error = " + a.error);
                        return;
                    }
                    if (!a.body.is_object() || !a.body["record"].is_object()) {
                        MyLog::Log("CheckGameDataHasbeenInServer get  -> task.Result.Value = null");
                        // No copy exists yet, so the device's state becomes the first one; the
                        // version must be noted before the upload reads it.
                        self->versions_[token] = VersionOf(a.body).value_or(0);
                        self->PostUserSaveGame(uploaded);
                        return;
                    }
                    MyLog::Log("CheckGameDataHasbeenInServer get ok : " + a.body["record"].dump());
                    CloudCopy copy = ReadCloudCopy(a.body, mail);
                    if (!copy.record) {
                        // Nothing of it is applied, merged or written back.
                        eng::Log::Warning("[CloudSave] the cloud copy is refused: " + copy.refusal);
                        if (refused) refused();
                        return;
                    }
                    // Adopted only after the copy has been accepted, so a refused one leaves the
                    // known version as it was.
                    self->versions_[token] = copy.version;
                    auto cloud = std::move(copy.record);
                    if (callback) callback(*cloud);

                    // The snapshot must follow the callback, which may have applied the cloud
                    // values to the device. The two can then be equal, the tie goes to the cloud
                    // and no upload follows; a snapshot taken earlier would compare the state from
                    // before the restore.
                    UserSavedGame device = BuildUserSavedGame();
                    if (CloudCopyWins(*cloud, device)) {
                        MyLog::Log("CheckGameDataHasbeenInServer Cancel PostUserSaveGame");
                        return;
                    }
                    device.level_max = std::max(device.level_max, cloud->level_max);
                    device.level_max_vip = std::max(device.level_max_vip, cloud->level_max_vip);
                    // Built before the record is moved away in the call below, so the log can show
                    // what was sent.
                    std::string json = device.ToJson();
                    self->PostUserSaveGame(
                        [json](bool ok) {
                            if (ok) MyLog::Log("CheckGameDataHasbeenInServer PostUserSaveGame: ok=" + json);
                        },
                        std::move(device));
                });
}

// Needs no session. Not initialised, a failed request and an absent record all give nullopt; the
// log tells them apart. The answer's callback uses nothing of the controller, so it needs no
// handle and still reports if the controller is gone.
void RealtimeDBController::GetListDeviceCrash(std::function<void(std::optional<std::string>)> callback) {
    if (!IsInit()) {
        if (callback) callback(std::nullopt);
        return;
    }
    Cloud::Call("GET", "/v1/" + root_ + "/device-crash", nullptr, "",
                [callback = std::move(callback)](const Cloud::Answer& a) {
                    std::optional<std::string> record;
                    if (!a.ok())
                        eng::Log::Warning("GetListDeviceCrash: error = " + a.error);
                    else if (!a.body.is_object())
                        MyLog::Log("GetListDeviceCrash task.Result = null");
                    else if (a.body["record"].is_null())
                        MyLog::Log("GetListDeviceCrash task.Result.Value = null");
                    else {
                        // Serialised JSON, so a record that is a plain string keeps its quotation
                        // marks.
                        record = a.body["record"].dump();
                        MyLog::Log("GetListDeviceCrash Ok : " + *record);
                    }
                    if (callback) callback(record);
                });
}

// The list is the operator's (wordvesko-cloud set-device-crash); no client writes it.
void RealtimeDBController::SetListDeviceCrash(const std::string&) { MyLog::Log("SetListDeviceCrash Error"); }

// The range is checked before the cast: a stored 5 is logged as an error and becomes -1, while -1,
// 0 and 1 pass unchanged.
void RealtimeDBController::InitGroup() {
    int group = CUtils::GetGroupABTest();
    if (group < -1 || group > 1) {
        eng::Log::Error("InitGroup Error");
        group = -1;
    }
    abTestGroup = ABTestGroup(group);
}

// Same rule as in the controller: the first instance stays and a later one removes itself.
void BIManager::Awake() {
    if (Instance && Instance != this) {
        eng::Node::Destroy(this);
        return;
    }
    Instance = this;
}

void BIManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// Builds and sends a complete profile, not just the level. posts counts the calls, including those
// that send nothing because no controller exists.
void BIManager::PostLevelMaxProfileToDB() {
    ++posts;
    auto* db = RealtimeDBController::Instance;
    if (!db) return;
    db->SynDataUserProfile(db->GetUserProfile(GameAnalyticsController::GetAfUserId()));
}

}  // namespace BI

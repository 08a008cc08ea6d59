// The game's link to its cloud service: the player's profile (write-only, under this install),
// the e-mail cloud save with the rule that decides whether the cloud or the device copy wins,
// the verification codes the service mails and checks, the crash-prone device list, and the A/B
// group. Signed in means a stored address together with the session the service gave for it;
// the address alone opens nothing. The funnel operations and several database calls have no
// effect here; they keep a place for their callers.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Node.h"
#include "online/LocalFunnel.h"

enum class ABTestGroup { NONE = -1, A = 0, B = 1 };

namespace BI {

struct UserProfile {
    std::string userId, language, totalSessionTime, installTime, verInstall, facebookID, gold, levelMax, levelMaxDL,
        removeAdsStatus, payingUser, payingPredict, rewardedCount, interstitalCount, rewardedClick, interstitalClick,
        revIAP, revAds, levelFirstBuyIAP, ofssetDayBuyIAP, goldBeforeBuyIAP, mediaSourceBuyIAP, iadAttribution,
        iadCampaignId, iadCampaignName, iadPurchaseDate, iadClickDate, iadAdgroupId, iadAdgroupName,
        iadCountryOrRegion, iadKeyword, iadKeywordId, iadKeywordMatchtype, modeTest, abTestGroup;
    bool allowATT = false, allowNotify = false;
    std::string levelMaxVip;

    std::string ToJson() const;
};

struct UserSavedGame {
    std::string mail, platform;
    int level_max = 0, level_daily_max = 0, level_wordspelling_max = 0;
    std::string modify_date;
    int gold = 0;
    bool remove_ads = false;
    int score = 0, level_max_vip = 0;
    std::string user_id;
    int daily_streak = 0;
    std::string magic_key;
    int hint = 0, pick_up = 0, bee = 0, pow_up = 0, rocket = 0, spin = 0, level_point_done = 0;
    std::string daily_data, achievement_progress;

    std::string ToJson() const;
    // None when the text is no JSON object; missing fields read as 0, false or "".
    static std::optional<UserSavedGame> FromJson(const std::string& text);
};

class RealtimeDBController : public eng::Component {
public:
    static inline RealtimeDBController* Instance = nullptr;
    static constexpr const char* DATA_SET_LIVE = "release";
    static constexpr const char* DATA_SET_TEST = "debug";
    static constexpr const char* TABLE_USER_SAVE_GAME = "user_save_game";

    // Read by the analytics and the start-up; set here and by the A/B assignment.
    static inline ABTestGroup abTestGroup = ABTestGroup::NONE;
    bool DeviceTest = false;
    AdsTracking adsTracking;
    eng::DateTime timeStart = eng::Clock::Now();
    std::string networkNameIS, networkNameRW;

    void InitRealtimeDB();
    bool IsInit() const { return !root_.empty(); }
    static std::string RootPath();

    UserProfile GetUserProfile(const std::string& userId) const;
    void SetUserUserProfile(const UserProfile& profile, std::function<void(bool)> callback);
    void SynDataUserProfile(const UserProfile& profile);
    void PostUserProfile(const UserProfile& profile) { SynDataUserProfile(profile); }
    void CallPostUserProfile(const std::string& userId) { SynDataUserProfile(GetUserProfile(userId)); }
    static std::string LogUserProfile(const UserProfile& profile);

    static std::string ConvertMailToId(const std::string& mail);
    static UserSavedGame BuildUserSavedGame();
    // Cloud keeps the further copy: ahead or level with the device in main level, VIP level and
    // completed daily days.
    static bool CloudCopyWins(const UserSavedGame& cloud, const UserSavedGame& device);

    // The service mails a code to the address; false when it could not (refused, unreachable).
    void RequestCode(const std::string& mail, std::function<void(bool sent)> callback);
    enum class CodeCheck { Verified, Wrong, Expired, Unreachable };
    // A verified code gives a session for the address, held until KeepSession stores it.
    void VerifyCode(const std::string& mail, const std::string& code, std::function<void(CodeCheck)> callback);
    // Makes the verified session of `mail` the device's own (after a successful save or restore).
    void KeepSession(const std::string& mail);
    static bool SignedIn();
    static void ClearSession();
    // Ends the device's session on the service as well, then forgets it.
    void SignOutSession();
    void PostUserSaveGame(std::function<void(bool)> callback, const std::string& mail = "");
    void PostUserSaveGame(std::function<void(bool)> callback, UserSavedGame record);
    void CheckEmailIsOnServer(const std::string& mail, std::function<void(bool)> callback);
    // `refused` hears of a copy that cannot be used (a value of the wrong type or out of range):
    // nothing of it is applied, merged or written back.
    void CheckGameDataHasbeenInServer(std::function<void(const UserSavedGame&)> callback = nullptr,
                                      const std::string& mail = "", std::function<void()> refused = nullptr);
    // A host's answer for a save: its version and its record, both checked; `refusal` says why
    // there is no record.
    struct CloudCopy {
        std::optional<UserSavedGame> record;
        int64_t version = 0;
        std::string refusal;
    };
    static CloudCopy ReadCloudCopy(const nlohmann::json& body, const std::string& mail);

    // Reads "remote_device_crash" once and hands its JSON text on, or nothing.
    void GetListDeviceCrash(std::function<void(std::optional<std::string>)> callback);
    void SetListDeviceCrash(const std::string& recordJson);
    void InitGroup();
    void CheckTestDevice(const std::string&, std::function<void(bool)> callback) {
        if (callback) callback(false);
    }

    // No effect: their callers keep a place to call. Three count what was handed over.
    void PostDataGame(const UserSavedGame&) {}
    void PostGoldByLevel() { ++goldByLevelPosts; }
    void PostIAPTracking() { ++iapTrackingPosts; }
    void PostATTTracking() {}
    void PushRetention() {}
    void SetTimeLevels() {}
    void PushFunnelLevel() {}
    void CheckRestoreData() {}
    void PushAdsTracking(const AdsTracking&) {}
    void PushABTest() {}
    void PushEventTracking() { ++eventTrackingPushes; }
    int goldByLevelPosts = 0, iapTrackingPosts = 0, eventTrackingPushes = 0;
    void GetLevelMax(const std::string&, std::function<void(int)>) {}

    std::string TypeName() const override { return "RealtimeDBController"; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::string SessionFor(const std::string& mail) const;
    void Upload(UserSavedGame record, const std::string& token, int conflictsLeft, std::function<void(bool)> callback);
    void WithInstall(std::function<void(const std::string& authorization)> then);
    void PutProfile(const std::string& body, bool mayRenew, std::function<void(bool)> callback);
    void SessionLost(const std::string& token);
    std::string SavePath() const { return "/v1/" + root_ + "/save"; }

    std::string root_;  // "" until InitRealtimeDB
    std::string pendingMail_, pendingToken_;     // verified, not yet kept
    std::string codeMail_, codeRequest_;          // the newest code asked for: only this device can try it
    std::map<std::string, int64_t> versions_;    // last cloud-save version seen, by session
    bool installPending_ = false;
    std::vector<std::function<void(const std::string&)>> installWaiters_;
};

class BIManager : public eng::Component {
public:
    static inline BIManager* Instance = nullptr;
    // Posts the profile for the attribution user id.
    static void PostLevelMaxProfileToDB();
    static inline int posts = 0;  // asked for, whether or not the layer runs
    std::string TypeName() const override { return "BIManager"; }

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace BI

using BI::BIManager;
using BI::RealtimeDBController;

// Starts the analytics chain and keeps the install, session and identity records: the new-user
// decision, install stamps and version, the A/B reset after an update, session and play-time
// counts, the attribution user id and the rewarded-view milestone events.
#pragma once
#include <functional>
#include <string>

#include "engine/Clock.h"
#include "engine/Node.h"

enum class UserGroup { A = 0, B = 1, C = 2, D = 3 };

class GameAnalyticsController : public eng::Component {
public:
    static inline GameAnalyticsController* instance = nullptr;
    static constexpr const char* APP_VERSION = "1.0.0";
    std::string TypeName() const override { return "GameAnalyticsController"; }

    // Services that live elsewhere; unset hooks do nothing.
    struct Services {
        std::function<void()> getCountry;        // UserDetectController.GetCountry
        std::function<void()> checkRestoreData;  // RealtimeDBController.CheckRestoreData
        std::function<void()> pushFunnelLevel;
        std::function<void()> pushEventTracking;
        std::function<void()> pushRetention;
        std::function<bool()> loadingSceneExists;  // Loading.Instance
        // The platform's advertising-identifier request: (id, tracking enabled, error).
        std::function<void(std::function<void(const std::string&, bool, const std::string&)>)> requestAdvertisingId;
    };
    static inline Services services;

    void Init();
    void CheckInitNewUser();
    void CheckUpdateApp();
    void InitTimeAndVersion();
    // The stored attribution id ("af_user_id"); when empty, first stores a new one made of the
    // Unix time in seconds followed by a random number from 1000 to 9998.
    static std::string GetAfUserId();
    static std::string AppVersion() { return APP_VERSION; }
    static int64_t UnixTimeNow();

    void SaveTotalSessionTime();
    void SendEventRewardCountForUserOld();
    static void CheckSendEventRewardCount();
    static void SendEventRewardCount(int n);
    // Calls back at once with the store page link (web setting "store_page").
    void GetOneLink(const std::function<void(const std::string&)>& callBack);

    UserGroup userGroup() const { return _userGroup; }
    int NumInviteInstallGame = 0;

    // Reports without effect on this platform; callers keep calling them.
    void SendBuyIAP(const std::string&) {}
    void SendLevelFinish(int) {}
    void SendLevelFinishDaily(int) {}
    void SendLevelFinishVip(int) {}
    void SendFinishEventMiniGame() {}
    void SendShareEvent(const std::string&) {}
    void SendFirstTimeClickPlay() {}
    void SendIAPCustom(const std::string&, float, const std::string&) {}
    void SendInterstitialImpression() {}
    void SendRewardedImpression() {}
    void InitDeviceToken() {}
    void CheckAppPromotionHaveBeenInstalled() {}
    void PushAdsLCInterstital(int) {}
    // The level-start attribution report only logs.
    void SendLevelStart(int level);
    static int ConvertErrorCodeToAdsLCNodeName(int errorCode);

protected:
    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    UserGroup _userGroup = UserGroup::A;
    bool _checkInitNewUser = false;
    bool _isPause = false;
    eng::DateTime _dateTime;
};

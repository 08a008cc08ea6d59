// Funnel records kept on the device and never sent: the level funnel (first hint, first
// purchase, the day level 50 was passed), start and end moments of each newly reached main
// level, the ad-view tracking record, and the helpers that read them. The realtime-database
// layer forwards its funnel operations here.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

enum class PropertyInFunnel { FIRST_HINT = 0, FIRST_IAP = 1, PASS_LEVEL_50 = 2 };

struct InforCurrentLevel {
    std::string start, end;
    int level = 0;
};
struct ListInforLevel {
    std::vector<InforCurrentLevel> levels;
    std::string ToJson() const;
    // Empty or unreadable text: an empty list.
    static ListInforLevel FromJson(const std::string& text);
};

struct FunnelLevel {
    std::string userId, versionInstall, installTime, afMediaSource, afCampaign;
    bool testMode = false;
    std::string abGroup, firstOpen, geo, currentVersion, lastSeen, levelMax;
    int interCount = 0, rewardCount = 0;
    // LV001 (level index 0) to LV300 (index 299); unset until filled.
    std::array<std::optional<std::string>, 300> LV;
};

struct AdsTracking {
    std::string idRandom, duration, geo, networkShow, formatName, UTCTime, verInstall, verCurrent, status,
        creativeIdentifier;
    std::string ToJson() const;
};

struct LevelPassTime {
    std::vector<std::string> timeLevels;
    std::vector<int> levels;
};

struct LevelAchieveByDate {
    std::vector<int> levels;
};

class LocalFunnel {
public:
    static void PostLevelFunnel(PropertyInFunnel property);
    static void CallPostLevelFunnelIAP() { PostLevelFunnel(PropertyInFunnel::FIRST_IAP); }
    static void CallPostLevelFunnelHint() { PostLevelFunnel(PropertyInFunnel::FIRST_HINT); }
    static void CallPostLevelFunnelPassLevel50() { PostLevelFunnel(PropertyInFunnel::PASS_LEVEL_50); }
    static int GetLevelCurrent();

    static void SetListInforLevel(bool stampStart, bool stampEnd);
    static FunnelLevel GetListInforLevel();

    static void PushAdsTracking(bool closing, const std::string& formatName, const std::string& creativeId);
    static void CacheAdsTrackingRW(const std::string& networkName) { networkNameRW = networkName; }
    static void CacheAdsTrackingIS(const std::string& networkName) { networkNameIS = networkName; }
    static std::string GetUserId();

    static std::string GetLevelAchieveByDate();
    static std::string GetTimeLevelToDb();
    static int GetIndexEventName(const std::string& eventName);
    static std::string ConvertInstallTime(const std::string& time);
    static std::string FormatTimeSeconds(double seconds);
    static std::string GetAfMediaSource();
    static std::string GetAfCampaign();
    static bool ISFromCampainFake();
    static std::string RandomID();

    static inline std::string networkNameRW, networkNameIS;
};

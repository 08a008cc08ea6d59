// Record shapes of the online layer that nothing fills yet; kept so the vocabulary is complete.
#pragma once
#include <algorithm>
#include <utility>
#include <string>
#include <vector>

// Every field is text, including levelMax and sessions, so a number has to be formatted before it
// is stored.
struct ABTestGroupClass {
    std::string userId, dateInstall, verCurrent, verInstall, abGroup, levelMax, sessions, isCount, rwCount, testName,
        geo;
};

// One string per funnel step, all empty by default, so an empty value means the step was not
// filled in.
struct Funnel {
    std::string START_LV, FINISH_LV, CONTINUE_LV, OPEN_GIFT_LV, CLAIM_GIFT_LV, CHANGE_BG_LV, RATE_SHOW_LV, RATE_CLOSE_LV,
        GUIDE_PLAY_STEP1_DONE, GUIDE_PLAY_STEP2_DONE, MINI_GAME_QUESTION, MINI_GAME_OUTTRO, GUIDE_HINT_DONE,
        INTRO_QUEST, CLAIM_QUEST, CLOSE_QUEST, INTRO_CANDY_DONE, INTRO_SPIN, OPEN_SPIN, CLOSE_SPIN, INTRO_BEE,
        CLOSE_INTRO_BEE, INTRO_MOON_MASTER_LV, GUIDE_DICTIONARY_SHOW, GUIDE_DICTIONARY_TAP, GUIDE_DICTIONARY_FINISH,
        GUIDE_UNLOCK_PICKUP_OPEN, GUIDE_UNLOCK_PICKUP_FINISH, INTRO_PIGGY_BANK, INTRO_PIGGY_BANK_CLOSE,
        INTRO_FOUR_LEAF, INTRO_FOUR_LEAF_FINISH, BEE_REWARD_LV, BEE_REWARD_CLAIM_LV, OPEN_REWARD_MOON_LV,
        COLLECT_REWARD_MOON_LV, GUIDE_UNLOCK_FLASH_DONE, LIST_EVENT;
};

// Keeps days in the order they were added, not sorted. They stay unique only when added through
// AddDay, since the vector itself is public.
struct RetentionData {
    std::vector<int> days;
    // Appends the day when it is not there yet.
    bool AddDay(int day) {
        // Adding 1, 3 and 1 again returns true, true, false and leaves {1, 3}.
        if (std::find(days.begin(), days.end(), day) != days.end()) return false;
        days.push_back(day);
        return true;
    }
};

// Has the same fields as ABTestGroupClass but is a separate type, so neither converts to the
// other.
struct ABTest {
    std::string userId, dateInstall, verCurrent, verInstall, abGroup, levelMax, sessions, isCount, rwCount, testName, geo;
};
namespace BI {
struct GoldByLevel {
    std::string userId, group, verInstall;
    int payingCount = 0;
    std::string goldByLevel, goldBill, modeTest;
};
// The namespace keeps this apart from the global GameConfig below, which has different contents.
struct GameConfig {
    std::string appName, minVersionAllowPushFunnel50;
};
}  // namespace BI
struct UserInvite {
    std::string afUserId, data;
};
struct IAP {
    std::string placement, dateTime, action, sessionId;
};
// Flags and numbers have initial values, so a default-built record reads as no tap, no purchase
// and level 0.
struct IAPTracking {
    std::string userId, dateTime;
    bool tap = false;
    int buy = 0;
    std::string dateInstall, version;
    int level = 0;
};
struct DataATTTracking {
    std::string userId, version;
    int group = 0;
    bool allowed = false, allowInSetting = false, modeTest = false;
    std::string versionInstall;
};
struct TestDevices {
    std::string idfa, os, name;
    bool active = false;
};
struct RestoreGameData {
    std::string userId, nameGame;
    int gold = 0, level = 0, levelDaily = 0, score = 0, status = 0, removeAds = 0;
};
struct IAPSub {
    std::string userId, subscriptionInfo, modeTest;
};
struct LogUserLocal {
    std::string userId, log;
};
struct StateInvite {
    std::string afUserId;
    bool invited = false;
    // Declaring this constructor removes the default one, so an entry always needs an id and a
    // state.
    StateInvite(std::string id, bool inv) : afUserId(std::move(id)), invited(inv) {}
};
struct DataUserInvite {
    std::vector<StateInvite> stateInvite;
};
struct Admob {
    std::string androidInterstitial, iosInterstitial, androidBanner, iosBanner, androidRewarded, iosRewarded;
};
struct GameConfig {
    Admob admob;
};

// The game state of a run: the main level cursor (cached over its stored values), the play mode,
// the rewarded video being watched and the flags one subsystem raises for another.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/Node.h"

enum class PlayMode { MAIN = 0, DAILY = 1, MINIGAME = 2, VIP_PUZZLE = 3 };

enum class VideoRewardType {
    BONUS_GIFT = 0, SPIN = 1, DAILY_REWARD = 2, COME_BACK = 3, END_LEVEL = 4, END_CHAPTER = 5,
    EXTRA_WORD = 6, WATCH_VIDEO = 7, LOSE_MINI_GAME = 8, MULTI_STREAT = 9, DOUBLE_REWARD_STREAK = 10,
    QUEST = 11, ACORNMASTER = 12, WATCH_VIDEO_X2 = 13, CANDY = 14, CELL_HINT_REWARD = 15,
    REWARD_VIP_RECLAIM = 16, SPECIAL_DEAL = 17, IN_GAME = 18, REPLAY_DAILY = 19
};

enum class TypeReward { HINT = 0, HINT_ACORN = 1, GOLD = 2, PICK_UP = 3, PICK_UP_ACORN = 4, FLASH = 5,
                        FLASH_ACORN = 6, BEE = 7, SPIN = 8 };

// Reward name -> amount, in the order the offering dialog added them (the analytics text follows it).
using RewardValueMap = std::vector<std::pair<std::string, int>>;

class SpecialDealItem;

class ConfigController : public eng::Component {
public:
    static inline ConfigController* instance = nullptr;

    std::string TypeName() const override { return "ConfigController"; }

    // Main level cursor: read once from the store, then served from the cache.
    static int CurrentWorld();
    static void CurrentWorld(int v);
    static int CurrentSubWorld();
    static void CurrentSubWorld(int v);
    static int CurrentLevel();
    static void CurrentLevel(int v);
    static int UnlockedWorld();
    static void UnlockedWorld(int v);
    static int UnlockedSubWorld();
    static void UnlockedSubWorld(int v);
    static int UnlockedLevel();
    static void UnlockedLevel(int v);
    // Forgets the cached cursor so the next read goes to the store (restore, tests).
    static void ResetCursorCache();

    int GetLevelCurrent() const;
    void UpdateLevelMaxReached();
    int GetLevelMaxReached() const { return levelMaxReached; }
    void SetLevelMaxReached(int levelMax);

    int GetLevelCurrentVip() const;
    int GetLevelMaxReachedVip() const;
    void SetLevelMaxReachedVip(int levelMax);
    void SetLevelDailyMaxReached(int levelDailyMax);

    int TotalLevelInGame() const;
    // Every shipped VIP level, worlds 0 to 30 (the select list shows them all).
    int TotalLevelInGameVipPuzzle() const { return 4650; }
    int TotalLevelDailyInGame() const;

    std::string SessionId();
    void SessionId(const std::string& id);
    static std::string RandomID(int rangeLetter = 6);

    static std::string GetNameTypeReward(int typeReward);
    static std::string GetNameTypeReward(TypeReward typeReward) { return GetNameTypeReward(int(typeReward)); }
    static std::vector<std::string> GetNameTypeReward(const RewardValueMap& reward);
    static std::string GetNameTypeRewardInCell() { return "reveal_letter"; }
    static std::string GetNameTypeRewardMiniGame() { return "extra_life"; }

    // Start-up operations with values kept elsewhere (GameStateStartup.cpp).
    void LoadGameWithLanguageCurrent();
    void SetABGroup();
    void SetNoneABTestGroup();
    void CheckClearDataEventOld();
    int GetLevelCurrentTrivia() const;

    // Compares dotted version texts of four numbers: -1, 0 or 1.
    static int CompareVersion(const std::string& v1, const std::string& v2);

    // Every read is traced, whatever the log switch.
    int CountSwipeFalse() const;
    void CountSwipeFalse(int v) { countSwipeFalse = v; }
    bool IsModeEasy() const { return playMode == PlayMode::MAIN && isModeEasy; }
    void IsModeEasy(bool v) { isModeEasy = v; }

    int levelMaxReached = 0;
    PlayMode playMode = PlayMode::MAIN;
    VideoRewardType videoRewardType = VideoRewardType::BONUS_GIFT;
    RewardValueMap videoRewardValue;
    eng::Handle<SpecialDealItem> specialDealItem;  // the card whose rewarded video is pending
    int specialDealNumItem = 0;
    int LevelShowInter = 0;
    bool HasInterShowed = false;
    int LevelShowInterEndLevel = 0;
    int LevelShowRateLate = 0;
    bool IsOpenRateSetting = false;
    bool IsFeedBackByRate = false;
    int NumberStarRate = 0;
    bool IsShowFeedBacked = false;
    std::vector<std::string> ListWordPass;
    bool IsShowDicByClickCell = false;
    bool IsGuideDicShow = false;
    bool IsShowIntroPiggyBank = false;
    bool IsNewUser = false;
    bool IsFirstHome = false;
    bool IsLoadingToHome = false;
    bool IsRestoreDataShowed = false;
    bool IsShowdailyReward = false;
    bool AddSpinFreeNewDay = false;
    bool AutoOpenSpinStartMain = false;
    bool HasShowATT = false;
    bool HasRewardATT = false;
    int LevelPassThisSession = 0;
    bool IsWinPuzzle = false;
    bool NeedUpdateCoinUI = true;
    bool IsShowingTutorialLevelOne = false;
    bool IsShowWatchVideoFromShop = false;
    bool LoginAndPlay = false;
    bool PassCodeDone = false;
    bool IsShowFPS = false;
    bool FinalTestMode = false;
    bool DevTestMode = false;
    bool autoPlay = false;
    bool EnableABTest = false;
    bool ResetGroupABTestWhileUpdateApp = true;
    eng::Color colorLineDraw;  // set by the persistent object's template

protected:
    // Creation step of the persistent object.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    std::vector<std::string> repairedKeys;  // cursor entries replaced at creation, reported at start
    int countSwipeFalse = 0;
    std::string sessionId;
    bool isModeEasy = true;
};

// Daily quests and lifetime achievements: three active quest kinds a day, each a ladder of
// steps paying coins; eight claims a day earn an hour of unlimited fireflies; the claimable
// count for the badges; and the lifetime claims as the cloud save's key string. One instance
// for the whole run (the first); gameplay code of several screens reports progress to it.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "events/QuestEventDaily.h"
#include "foundation/Const.h"

inline constexpr int kQuestKinds = 11;

class AchievementController : public eng::Component {
public:
    static inline AchievementController* Instance = nullptr;
    // Raised with (active, num) by UpdateNumAchievement when something listens.
    static inline eng::Event<bool, int> onNumAchievemntUpdate;
    // Whether the promoted app with this code is installed (the cross-promotion's last check).
    static bool HasInstall(GameID id);

    static constexpr int MAX_CLAIM_IN_DAY = 8;

    std::vector<QuestEventDaily> questDailyNotDone, questDailyDone;
    std::string TimeRefreshQuest = "00:00:00";
    std::string TimeFirefly = "00:00";

    // Progress of an active kind (dropped for other kinds and up to level 25).
    static void UpdateProgressQuestDaily(QuestEventDaily questEvent);
    static void UpdateProgressQuestDaily(QuestEventDaily questEvent, int amount);

    bool CheckDoneTaskDaily(QuestEventDaily q);
    bool CheckFullTaskDaily(QuestEventDaily q);
    bool CanClaimDailyQuest();
    std::vector<QuestEventDaily> GetTaskInProgress() const { return questDailyNotDone; }
    void UpdateTargetTask(QuestEventDaily q);
    QuestEventDaily UpdateTaskDaily(QuestEventDaily finished);
    void InitQuestDaily();
    int NumberItemIsClaim();
    void UpdateNumAchievement();
    void StartCountTime();
    void StopCountTime();
    void CountTimePlay();
    void ResetAllDailyQuests();
    // The model side of a quest card's claim; `from` is where the coins fly from, `done` runs
    // when they have landed.
    void ClaimQuest(QuestEventDaily q, eng::Vec3 from, std::function<void()> done = nullptr);
    static int RewardOfStep(QuestEventDaily q, int stepIndex);
    // The active target table (the test table in the final-test mode).
    const std::vector<int>& QuestTarget(QuestEventDaily q);
    int Target(QuestEventDaily q, int stepIndex);

    // ---- brain master: a daily ladder of word targets ----
    static inline const std::array<int, 10> targetBrainMaster{2, 5, 10, 15, 20, 25, 35, 50, 70, 95};
    static constexpr int AllPointBrainMaster = 10;
    // Time left of the double-reward window (at most zero once it has run out).
    eng::TimeSpan TimeBrainX2;

    static void UpdateWordsGetBrainMaster();
    static int CurrentTargetBrainMaster();
    static int GetNumBrainMasterCanClaim(int& remainingWords);
    static void UpdateWordBrainMasterAfterClaim();
    static void ResetBrainMaster();
    // Moves the words counted in the level into the ladder's balance, doubled while the
    // double-reward window runs (a won main level calls it); the number added.
    static int AddLevelWordsToBrainMaster();
    void UpdateTimeBrainX2();

    // ---- lifetime achievements ----
    static std::string GetAchievementString();
    static void SetAchievement(const std::string& achievementString);
    static int LifetimeClaimable();

    std::string TypeName() const override { return "AchievementController"; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool AddProgress(QuestEventDaily q, int amount);  // false: dropped
    bool IsActive(QuestEventDaily q) const;
    std::vector<QuestEventDaily> Candidates() const;
    void StoreSets();

    std::array<std::vector<int>, kQuestKinds> _questTarget, _questTargetTestMode;
    bool _duplicate = false;
};

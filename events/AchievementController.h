// Seam of the quests and achievements: the daily-quest progress the settlement raises.
#pragma once
#include "events/QuestEventDaily.h"

class AchievementController {
public:
    static void UpdateProgressQuestDaily(QuestEventDaily questEvent) {
        if (questEvent == QuestEventDaily::WatchAds) ++watchAdsProgress;
    }
    static inline int watchAdsProgress = 0;
};

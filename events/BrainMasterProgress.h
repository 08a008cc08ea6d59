// The brain-master ladder's numbers: ten word targets a day, the words collected toward them,
// the claimed steps, the double-reward window and the midnight reset. The quest controller
// forwards its brain-master members here.
#pragma once
#include <array>

#include "engine/Clock.h"

class BrainMasterProgress {
public:
    static constexpr std::array<int, 10> targetBrainMaster{2, 5, 10, 15, 20, 25, 35, 50, 70, 95};
    static constexpr int AllPointBrainMaster = int(targetBrainMaster.size());

    // One word found; counts only above level 20 in the main mode.
    static void UpdateWordsGetBrainMaster();
    // The target of the current step (the last one once the ladder is finished).
    static int CurrentTargetBrainMaster();
    // Consecutive targets from the current step the balance covers; `remainingWords` the words
    // still missing for the next one (0 once the ladder is covered).
    static int GetNumBrainMasterCanClaim(int& remainingWords);
    static void UpdateWordBrainMasterAfterClaim();
    static void ResetBrainMaster();
    // The double-reward window's time left, recomputed on each tick; the stored end is cleared
    // once it has passed.
    static eng::TimeSpan TickTimeBrainX2();
    static inline eng::TimeSpan TimeBrainX2;
    // Moves the words of the level just won into the balance (doubled while the window runs)
    // and restarts the level's count; returns the words added.
    static int CommitLevelWords();
};

/*
 * Keeps the word ladder's arithmetic on values stored in Prefs. Found words gather in a per-level
 * count, CommitLevelWords moves them to the balance, and a claim subtracts the current target
 * before its caller advances the step.
 */
#include "events/BrainMasterProgress.h"

#include <algorithm>

#include "foundation/ConfigController.h"
#include "foundation/Prefs.h"

namespace {
constexpr int kFirstCountedLevel = 21;  // level number, counted from 1
}

void BrainMasterProgress::UpdateWordsGetBrainMaster() {
    auto* config = ConfigController::instance;
    if (!config || config->GetLevelMaxReached() + 1 < kFirstCountedLevel || config->playMode != PlayMode::MAIN) return;
    Prefs::WordsGetBrainMasterInLevel(Prefs::WordsGetBrainMasterInLevel() + 1);
}

int BrainMasterProgress::CurrentTargetBrainMaster() {
    // A finished ladder has step 10, which would read past the table; the clamp gives 95.
    int step = std::clamp(Prefs::CurrentStepBrainMaster(), 0, AllPointBrainMaster - 1);
    return targetBrainMaster[size_t(step)];
}

// Spends a copy of the balance. At step 1 with 18 words, targets 5 and 10 are covered, 3 words are
// left and 12 are missing for 15.
int BrainMasterProgress::GetNumBrainMasterCanClaim(int& remainingWords) {
    int balance = Prefs::TotalWordsBrainMaster();
    int step = std::max(0, Prefs::CurrentStepBrainMaster());
    remainingWords = 0;
    int n = 0;
    while (step + n < AllPointBrainMaster) {
        int t = targetBrainMaster[size_t(step + n)];
        if (balance < t) {
            remainingWords = t - balance;
            break;
        }
        balance -= t;
        ++n;
    }
    return n;
}

void BrainMasterProgress::UpdateWordBrainMasterAfterClaim() {
    if (Prefs::CurrentStepBrainMaster() >= AllPointBrainMaster) return;
    Prefs::TotalWordsBrainMaster(Prefs::TotalWordsBrainMaster() - CurrentTargetBrainMaster());
}

void BrainMasterProgress::ResetBrainMaster() {
    Prefs::TotalWordsBrainMaster(0);
    Prefs::CurrentStepBrainMaster(0);
    Prefs::WordsGetBrainMasterInLevel(0);
    Prefs::BrainMasterLevelRemaining(2);
    Prefs::TimeBrainX2(0);
    TimeBrainX2 = {};
}

eng::TimeSpan BrainMasterProgress::TickTimeBrainX2() {
    int64_t end = Prefs::TimeBrainX2();
    TimeBrainX2 = end == 0 ? eng::TimeSpan{} : eng::DateTime::FromTicks(end) - eng::Clock::Now();
    // The caller still gets the zero or negative time on this tick.
    if (end != 0 && TimeBrainX2.Ticks() <= 0) Prefs::TimeBrainX2(0);
    return TimeBrainX2;
}

int BrainMasterProgress::CommitLevelWords() {
    int words = std::max(0, Prefs::WordsGetBrainMasterInLevel());
    if (words == 0) return 0;
    if (TickTimeBrainX2().Ticks() > 0) words *= 2;
    Prefs::TotalWordsBrainMaster(std::max(0, Prefs::TotalWordsBrainMaster()) + words);
    // Cleared so that a second call adds nothing.
    Prefs::WordsGetBrainMasterInLevel(0);
    return words;
}

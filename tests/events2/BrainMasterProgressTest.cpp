/*
 * Checks the ladder arithmetic without a dialog. Words found in a level are counted apart from the
 * balance, CommitLevelWords moves them over, doubled while the timed window is open, and a claim
 * takes the current target out of the balance. State passes through Prefs and the clock, so each
 * case sets what it depends on first.
 */
#include "tests/events2/SpinFixture.h"

#include "events/BrainMasterProgress.h"

namespace {

class BrainMaster : public SpinFixture {};

TEST_F(BrainMaster, ClaimableTargetsAndWordsMissing) {
    struct Case {
        int balance, step, claimable, remaining;
    };
    // The columns are balance, step, claimable boxes and words still missing. A balance of 20 pays
    // 2 + 5 + 10 and keeps 3 of the 15 needed next, so 12 are missing. The ten targets add up to
    // 327: 326 stops one word short of the last box, and a surplus or a finished ladder (step 10)
    // reports 0 missing.
    const Case cases[] = {
        {0, 0, 0, 2},  {1, 0, 0, 1},     {20, 0, 3, 12}, {2, 0, 1, 5},
        {400, 0, 10, 0}, {327, 0, 10, 0}, {326, 0, 9, 1}, {5, 10, 0, 0}, {94, 9, 0, 1},
    };
    for (const auto& c : cases) {
        Prefs::TotalWordsBrainMaster(c.balance);
        Prefs::CurrentStepBrainMaster(c.step);
        // An impossible start value shows whether the call writes its result in every case,
        // including those where the answer is 0.
        int remaining = -7;
        EXPECT_EQ(BrainMasterProgress::GetNumBrainMasterCanClaim(remaining), c.claimable) << c.balance << "@" << c.step;
        EXPECT_EQ(remaining, c.remaining) << c.balance << "@" << c.step;
    }
}

TEST_F(BrainMaster, WordsCountOnlyAboveLevelTwentyInTheMainMode) {
    const std::tuple<int, PlayMode, int> cases[] = {
        {20, PlayMode::MAIN, 0}, {21, PlayMode::MAIN, 1}, {30, PlayMode::DAILY, 0},
        {30, PlayMode::VIP_PUZZLE, 0}, {30, PlayMode::MINIGAME, 0},
    };
    for (auto [level, mode, counted] : cases) {
        Prefs::WordsGetBrainMasterInLevel(0);
        config->SetLevelMaxReached(level - 1);
        config->playMode = mode;
        BrainMasterProgress::UpdateWordsGetBrainMaster();
        EXPECT_EQ(Prefs::WordsGetBrainMasterInLevel(), counted) << level;
    }
}

TEST_F(BrainMaster, ClaimConsumesTheTargetAndMidnightResetsEverything) {
    Prefs::TotalWordsBrainMaster(20);
    Prefs::CurrentStepBrainMaster(1);
    // Step 1 has a target of 5, so 20 becomes 15.
    BrainMasterProgress::UpdateWordBrainMasterAfterClaim();
    EXPECT_EQ(Prefs::TotalWordsBrainMaster(), 15);
    // The window is left open until tomorrow to show that the reset closes it early.
    Prefs::TimeBrainX2(eng::Clock::Now().AddDays(1).Ticks());
    Prefs::BrainMasterLevelRemaining(-1);
    Prefs::WordsGetBrainMasterInLevel(4);
    BrainMasterProgress::ResetBrainMaster();
    EXPECT_EQ(Prefs::TotalWordsBrainMaster(), 0);
    EXPECT_EQ(Prefs::CurrentStepBrainMaster(), 0);
    EXPECT_EQ(Prefs::WordsGetBrainMasterInLevel(), 0);
    EXPECT_EQ(Prefs::BrainMasterLevelRemaining(), 2);
    EXPECT_EQ(Prefs::TimeBrainX2(), 0);
}

TEST_F(BrainMaster, DoubleWindowRunsOutAndDoublesLevelWordsWhileOpen) {
    Prefs::TimeBrainX2((eng::Clock::Now() + eng::TimeSpan::FromMinutes(5)).Ticks());
    EXPECT_NEAR(BrainMasterProgress::TickTimeBrainX2().TotalMinutes(), 5, 0.01);
    Prefs::TotalWordsBrainMaster(1);
    Prefs::WordsGetBrainMasterInLevel(3);
    // Three level words count double, and 1 + 6 = 7; the level counter is emptied so that they
    // cannot be added twice.
    EXPECT_EQ(BrainMasterProgress::CommitLevelWords(), 6);
    EXPECT_EQ(Prefs::TotalWordsBrainMaster(), 7);
    EXPECT_EQ(Prefs::WordsGetBrainMasterInLevel(), 0);

    // Six minutes pass the end of the five-minute window. The tick then clears the stored end, and
    // the next commit counts 3 words as 3.
    eng::Clock::Move(eng::TimeSpan::FromMinutes(6));
    EXPECT_LE(BrainMasterProgress::TickTimeBrainX2().Ticks(), 0);
    EXPECT_EQ(Prefs::TimeBrainX2(), 0);
    Prefs::WordsGetBrainMasterInLevel(3);
    EXPECT_EQ(BrainMasterProgress::CommitLevelWords(), 3);
}

}  // namespace

// The trivia mini game: the question clock with its refills and continues, the time-out dialog,
// the hub's landmarks, wheel and final gift, and the event countdown.
#include "DailyFixture.h"

#include <map>

#include "engine/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/Prefs.h"
#include "foundation/CurrencyController.h"
#include "modes/LoseMiniGameDialog.h"
#include "modes/MiniGameDialog.h"
#include "modes/minigames/MiniGameController.h"
#include "modes/minigames/MiniGameParts.h"
#include "modes/minigames/MiniGameProgressItem.h"
#include "modes/minigames/MiniGameViews.h"
#include "modes/minigames/TriviaQuestions.h"
#include "shell/iOSHapticFeedback.h"

// Checks the trivia round from three sides: the question clock on a bare controller, the time-out
// dialog, and the hub dialog with its landmarks, wheel and countdown. They are joined by stored
// values such as landmark, progress and continues left, so a test writes these first, opens a
// dialog and reads them back. The progress values must be set before the hub opens, because
// opening is what advances a landmark and starts the wheel. The last part covers the question
// files and their parser.
class TriviaTest : public DailyFixture {
protected:
    void SetUp() override {
        DailyFixture::SetUp();
        MiniGameViews::RegisterTemplates();
        MiniGameViews::AssignSlots(*dc);
        dc->baseDialogs[int(DialogType::Shop)] = "Dialog/OkDialog";
        eng::SceneManager::Register(1, "Home", [] { eng::Node::Create("HomeScene"); });
        eng::SceneManager::Register(4, "Trivia", [] { eng::Node::Create("TriviaScene"); });
    }
    // Builds a controller with just a label and an image for the clock. Both are assigned before
    // the first frame runs, so the countdown has something to write to when it begins.
    MiniGameController* StartClock() {
        eng::Node* n = eng::Node::Create("MiniGame");
        auto* c = n->AddComponent<MiniGameController>();
        eng::Node* t = eng::Node::Create("Time", n);
        c->timeTxt = eng::HandleOf(t->AddComponent<eng::Text>());
        c->timeImg = eng::HandleOf(t->AddComponent<eng::Image>());
        Frames(1);
        return c;
    }
    // Marks the event as running and stores its end as an absolute time in ticks, counted from the
    // present moment.
    void RunningEvent(eng::TimeSpan left) {
        CUtils::IsMiniGameRunning(true);
        CUtils::TimeWhenMiniGameFinished((eng::Clock::Now() + left).Ticks());
    }
    // The round was lost: without a board on screen the hub opens at home.
    bool RoundLost() const { return Prefs::IsBackFromMiniGame(); }
};

TEST_F(TriviaTest, TheClockCountsDownInTwoDigitsAndStopsOnAWin) {
    auto* c = StartClock();
    EXPECT_FALSE(config->IsModeEasy()) << "easy mode is off while the trivia runs";
    // The extra half second keeps the reading between two ticks: after 50 full seconds of 60 the
    // label says 10, and one second later 09.
    Seconds(50.5f);
    EXPECT_EQ(c->timeTxt->text, "10");
    Seconds(1.f);
    EXPECT_EQ(c->timeTxt->text, "09");
    c->isWin = true;
    // Runs well past the end, as 51.5 + 20 = 71.5 seconds exceed the 60 of a question, so a clock
    // that ignored the win would have timed out.
    Seconds(20.f);
    EXPECT_EQ(c->timeTxt->text, "09");
    EXPECT_EQ(CUtils::GetNumCurrentChangeMiniGame(), 3) << "a won question times out never";
    c->node()->DestroyImmediate();
    EXPECT_TRUE(config->IsModeEasy());
}

TEST_F(TriviaTest, TimeOutsOfferThreeContinuesAtRisingPricesThenLose) {
    // The price depends on the continues left after the time-out: 2 left cost 25, 1 left costs 50
    // and 0 left cost 100.
    const int prices[] = {25, 50, 100};
    for (int i = 0; i < 3; ++i) {
        auto* c = StartClock();
        Seconds(60.5f);
        EXPECT_EQ(c->timeTxt->text, "00");
        EXPECT_FLOAT_EQ(c->timeImg->fillAmount, 1.f);
        auto* lose = dc->GetCurrentAs<LoseMiniGameDialog>();
        ASSERT_TRUE(lose) << i;
        // The dialog exists as soon as the time is up, but its price is read only after it has had
        // two frames to fill in its texts.
        Frames(2);
        ASSERT_TRUE(lose->continueGoldTxt);
        EXPECT_EQ(lose->continueGoldTxt->text, std::to_string(prices[i]));
        EXPECT_EQ(CUtils::GetNumCurrentChangeMiniGame(), 2 - i);
        // Dialog and controller are thrown away, while the stored number of continues carries over
        // to the next pass and makes it dearer.
        dc->CleanUpDialog();
        c->node()->DestroyImmediate();
        Frames(1);
    }
    auto* c = StartClock();
    Seconds(60.5f);
    EXPECT_FALSE(dc->GetCurrentAs<LoseMiniGameDialog>()) << "the fourth time-out has no dialog";
    EXPECT_TRUE(RoundLost());
    EXPECT_EQ(CUtils::GetNumCurrentChangeMiniGame(), 3) << "continues come back";
    (void)c;
}

TEST_F(TriviaTest, ARefillRunsTheFullTimeAgainAndOverlappingRefillsLeaveOneClock) {
    auto* c = StartClock();
    Seconds(40.f);
    c->RunBackUpTime();
    // A refill takes about one second, during which the clock is paused; this reading falls in the
    // middle of it and the next one just after its end.
    Seconds(.5f);
    EXPECT_TRUE(c->_isPause);
    Seconds(.6f);
    EXPECT_FALSE(c->_isPauseByHint);
    EXPECT_EQ(c->timeTxt->text, "60");
    EXPECT_EQ(c->RunningCountdowns(), 1);
    Seconds(30.f);
    c->RunBackUpTime();
    // The second refill begins while the first is still under way, the case that could leave two
    // countdowns running side by side.
    Seconds(.4f);
    c->RunBackUpTime();
    Seconds(2.f);
    EXPECT_EQ(c->RunningCountdowns(), 1) << "exactly one countdown after both refills";
    // Now 59 seconds after the second refill was asked for. With about one second spent on
    // refilling, the clock has run about 58 of its 60 seconds, so it times out within the next
    // three.
    Seconds(57.f);
    EXPECT_FALSE(dc->GetCurrentAs<LoseMiniGameDialog>());
    Seconds(3.f);
    EXPECT_TRUE(dc->GetCurrentAs<LoseMiniGameDialog>()) << "the refilled clock still times out";
}

TEST_F(TriviaTest, TheTimeOutDialogShowsTheRoundAndContinuesForCoins) {
    CUtils::SetCurrentLandmarkMiniGame(1);
    CUtils::SetLevelCurrentProcessMiniGame(2);
    // One continue left puts the price at 50, the amount looked for in the message below.
    CUtils::SetNumCurrentChangeMiniGame(1);
    auto* d = Open<LoseMiniGameDialog>(DialogType::LoseMiniGame);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->numQuestion->text, "You've completed 2/3 Questions:");
    EXPECT_NE(d->message->text.find("Use 50 coins"), std::string::npos);
    EXPECT_NE(d->message->text.find("You are so close!"), std::string::npos);
    auto items = d->progressContainer->GetComponentsInChildren<MiniGameProgressItem>();
    ASSERT_EQ(items.size(), 3u);
    // Items count from zero, so with two questions done the items 0 and 1 are complete and item 2
    // is open.
    EXPECT_TRUE(items[1]->completed());
    EXPECT_FALSE(items[2]->completed());
    // 30 coins do not cover the price of 50, so nothing may be taken. With 80 below, the payment
    // goes through and leaves 80 - 50 = 30.
    CurrencyController::SetBalance(30);
    d->PayToContinue();
    EXPECT_EQ(CurrencyController::GetBalance(), 30);
    ASSERT_TRUE(dc->current);
    EXPECT_EQ(dc->current->dialogType, DialogType::Shop) << "too few coins open the shop over it";
    EXPECT_EQ(iOSHapticFeedback::Instance()->taps, 1);
    dc->CloseCurrentDialog();
    Frames(2);
    CurrencyController::SetBalance(80);
    d->PayToContinue();
    EXPECT_EQ(CurrencyController::GetBalance(), 30);
    EXPECT_EQ(Prefs::GetCurrencyUsedThisLevel(VirtualCurrencyNameType::COIN), 50);
    Frames(2);
    EXPECT_EQ(eng::SceneManager::GetActiveSceneIndex(), 4) << "a new question of the same round";
    EXPECT_EQ(CUtils::GetLevelCurrentProcessMiniGame(), 2);
}

TEST_F(TriviaTest, DecliningTheContinueLosesTheRound) {
    CUtils::SetLevelCurrentProcessMiniGame(1);
    auto* d = Open<LoseMiniGameDialog>(DialogType::LoseMiniGame);
    ASSERT_TRUE(d);
    d->Close();
    // The second call comes while the first close is already under way and must leave the same
    // lost round behind.
    d->Close();
    EXPECT_EQ(CUtils::GetLevelCurrentProcessMiniGame(), 0);
    EXPECT_TRUE(RoundLost());
}

TEST_F(TriviaTest, ALandmarkEndAdvancesThenSpinsTheWheel) {
    RunningEvent(eng::TimeSpan(1, 0, 0, 0));
    // The reached progress of 2 is ahead of the current progress of 1, and that gap makes the
    // opening hub treat the first landmark as finished.
    CUtils::SetProcessMiniGame(2);
    CUtils::SetCurrentProcessMiniGame(1);
    CUtils::SetNumCurrentChangeMiniGame(1);
    CPlayerPrefs::SetBool("is_start_landmark", false);
    int coins = CurrencyController::GetBalance(), hints = Prefs::numHint(), pickups = Prefs::numPickUp();
    auto* d = Open<MiniGameDialog>(DialogType::MiniGame);
    ASSERT_TRUE(d);
    // The new landmark is stored on opening, before any animation, so leaving early cannot undo
    // it.
    EXPECT_EQ(CUtils::GetCurrentLandmarkMiniGame(), 1) << "advanced before the wheel turns";
    EXPECT_EQ(CUtils::GetNumCurrentChangeMiniGame(), 3);
    EXPECT_EQ(d->currentSpin, 1);
    EXPECT_EQ(Events("mini_game_end_1"), 1u);
    EXPECT_FALSE(d->btnPlay->interactable);
    Seconds(12.f);
    EXPECT_EQ(d->currentSpin, 0);
    EXPECT_EQ(Events("claim_event_prize"), 1u);
    EXPECT_TRUE(d->btnPlay->interactable);
    // The wheel may pay any of six kinds. Coins, hints and pick-ups are taken as differences,
    // while the other three are added as they stand and so must start at zero in the fixture.
    int gained = (CurrencyController::GetBalance() - coins) + (Prefs::numHint() - hints) + (Prefs::numPickUp() - pickups) +
                 Prefs::numPowUp() + CurrencyController::GetBee() + Prefs::NumRocket();
    EXPECT_EQ(gained, d->listReward[size_t(d->randSpin)]);
    EXPECT_FLOAT_EQ(d->sliderMiniGame[1]->fillAmount, 1.f);
    EXPECT_FLOAT_EQ(d->sliderMiniGame[2]->fillAmount, 0.f);
}

TEST_F(TriviaTest, ClosingBeforeTheWheelStopsForfeitsTheSpin) {
    RunningEvent(eng::TimeSpan(1, 0, 0, 0));
    CUtils::SetProcessMiniGame(2);
    CUtils::SetCurrentProcessMiniGame(1);
    auto* d = Open<MiniGameDialog>(DialogType::MiniGame);
    ASSERT_TRUE(d);
    Seconds(.5f);
    d->Close();
    // Waits as long as a full spin takes in the test before, so a prize paid late by a closed
    // dialog would be seen.
    Seconds(12.f);
    EXPECT_EQ(Events("claim_event_prize"), 0u);
    EXPECT_EQ(CUtils::GetCurrentLandmarkMiniGame(), 1);
    EXPECT_EQ(CUtils::GetCurrentProcessMiniGame(), 2) << "the next opening does not spin again";
}

TEST_F(TriviaTest, TheLastLandmarkPaysFiveHundredCoinsAndEnds) {
    RunningEvent(eng::TimeSpan(1, 0, 0, 0));
    CUtils::SetCurrentLandmarkMiniGame(2);
    // Progress 9 against 8 on landmark 2 finishes the last landmark. It leads to the fixed gift of
    // 500 coins, and no spin is granted.
    CUtils::SetProcessMiniGame(9);
    CUtils::SetCurrentProcessMiniGame(8);
    int coins = CurrencyController::GetBalance();
    auto* d = Open<MiniGameDialog>(DialogType::MiniGame);
    ASSERT_TRUE(d);
    EXPECT_EQ(CUtils::GetCurrentLandmarkMiniGame(), 3);
    EXPECT_EQ(d->currentSpin, 0);
    Seconds(6.f);
    EXPECT_EQ(CurrencyController::GetBalance(), coins + 500);
    EXPECT_EQ(d->textSpin->text, "CLOSE");
    EXPECT_TRUE(d->btnPlay->interactable);
    // Finding the text at position 0, with the search limited to that position, means that the
    // message begins with it.
    EXPECT_EQ(d->message->text.rfind("Congratulations!!", 0), 0u);
    d->btnPlay->onClick.Raise();
    EXPECT_FALSE(d->IsShowing()) << "Play closes the hub now";
    Seconds(1);
    // This opening finds landmark 3 already stored, so it shows the end state at once.
    d = Open<MiniGameDialog>(DialogType::MiniGame);
    ASSERT_TRUE(d);
    EXPECT_FALSE(d->btnPlay->interactable) << "nothing left to play";
    EXPECT_TRUE(d->gift_end->activeSelf());
}

TEST_F(TriviaTest, TheHubCountsTheEventDownAndClosesWhenItIsOver) {
    // The spare 30 seconds keep the label at 5 hours although a little time passes before it is
    // read.
    RunningEvent(eng::TimeSpan(1, 5, 0, 30));
    auto* d = Open<MiniGameDialog>(DialogType::MiniGame);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->durationTxt->text, "1d 5h");
    // The format keeps the two largest units in use, so 3 hours and 7 minutes drop the seconds and
    // 4 minutes 9 seconds show no hours.
    struct {
        eng::TimeSpan t;
        const char* text;
    } cases[] = {{eng::TimeSpan(0, 3, 7, 0), "3h 7m"}, {eng::TimeSpan(0, 0, 4, 9), "4m 9s"}};
    for (auto& c : cases) EXPECT_EQ(MiniGameDialog::FormatRemain(c.t), c.text);
    dc->CleanUpDialog();
    Frames(2);
    // The stored end time still lies a day ahead, so the running flag alone is enough to close the
    // hub.
    CUtils::IsMiniGameRunning(false);
    d = Open<MiniGameDialog>(DialogType::MiniGame);
    Frames(2);
    // Asks the controller for the current dialog, because the one just opened may already be
    // destroyed.
    EXPECT_FALSE(dc->GetCurrentAs<MiniGameDialog>()) << "an event that is over closes the hub at once";
}

TEST_F(TriviaTest, PlayGoesToTheTriviaSceneAndSendsTheLandmarkStartOnce) {
    RunningEvent(eng::TimeSpan(1, 0, 0, 0));
    auto* d = Open<MiniGameDialog>(DialogType::MiniGame);
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->btnPlay->interactable);
    d->btnPlay->onClick.Raise();
    EXPECT_EQ(config->playMode, PlayMode::MINIGAME);
    // Events number the landmarks from 1, so landmark 0 reports as 1.
    EXPECT_EQ(Events("mini_game_start_1"), 1u);
    // The default is true, so reading false proves that the value was stored.
    EXPECT_FALSE(CPlayerPrefs::GetBool("is_start_landmark", true));
    Seconds(1);
    EXPECT_EQ(eng::SceneManager::GetActiveSceneIndex(), 4);
    EXPECT_EQ(Events("level_start"), 1u);
}

TEST_F(TriviaTest, TheWheelFavoursItsThreeCommonSegments) {
    // A fixed seed makes the draws repeatable, so the tolerances below cannot fail by chance from
    // run to run.
    eng::Random::Seed(7);
    std::map<int, int> hits;
    const int n = 20000;
    for (int i = 0; i < n; ++i) ++hits[MiniGameDialog::GetRandomSpin()];
    // Three segments share .8 of the draws and the other five get .04 each, which adds up to .8 +
    // 5 * .04 = 1. For a rare one that means about 800 of 20000 hits, give or take 160.
    EXPECT_NEAR(double(hits[3] + hits[4] + hits[6]) / n, .8, .015);
    for (int rare : {0, 1, 2, 5, 7}) EXPECT_NEAR(double(hits[rare]) / n, .04, .008) << rare;
}

TEST_F(TriviaTest, QuestionsReadTheirTextAndPath) {
    auto q = MiniGameQuestion::FromJson(
        R"({"isV2":false,"word":"tac","answers":"cat","dataGrid":[],"question":"Which pet purrs?"})");
    ASSERT_TRUE(q);
    EXPECT_EQ(q->question, "Which pet purrs?");
    EXPECT_EQ(MiniGameQuestion::PathOf(2, 17), "MiniGame/Questions/Stage_2/Level_17");
}

TEST_F(TriviaTest, EveryStageServesItsQuestionsByNumber) {
    auto ends = TriviaQuestions::StageEnds();
    ASSERT_EQ(ends.size(), 3u);
    // Question numbers run on through the stages and each end is inclusive, so a stage begins one
    // past the end before it. The step must set first before it raises stage, since it needs the
    // end of the stage just finished.
    for (int stage = 0, first = 0; stage < 3; first = ends[size_t(stage)] + 1, ++stage) {
        ASSERT_GE(ends[size_t(stage)] - first + 1, 100) << "stage " << stage;
        // Only the first and the last number of each stage are loaded, the two places where a
        // wrong boundary would show.
        for (int n : {first, ends[size_t(stage)]}) {
            auto q = MiniGameQuestion::Load(stage, n);
            ASSERT_TRUE(q) << stage << "/" << n;
            EXPECT_FALSE(q->question.empty());
            std::string letters = q->word, answer = q->answers;
            EXPECT_NE(letters, answer) << "the wheel does not spell the answer as it stands";
            // Sorting both makes them comparable letter by letter: "tac" and "cat" both become
            // "act", and a missing or doubled letter would differ.
            std::sort(letters.begin(), letters.end());
            std::sort(answer.begin(), answer.end());
            EXPECT_EQ(letters, answer) << "the wheel holds the answer's letters";
        }
        EXPECT_FALSE(MiniGameQuestion::Load(stage, ends[size_t(stage)] + 1)) << "the next number is the next stage's";
    }
    EXPECT_FALSE(MiniGameQuestion::Load(3, 0));
}

TEST(TriviaFile, MalformedLinesAreSkippedAndNamed) {
    std::vector<std::string> problems;
    auto q = TriviaQuestions::Parse("# note\nstage\tquestion\tanswer\n1\tSecond?\tb\n0\tFirst?\ta\n"
                                    "3\tToo far?\tc\n0\tNo answer?\n0\tCapital?\tParis\n",
                                    &problems);
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].answer, "a") << "stage 0 comes first, whatever the file order";
    EXPECT_EQ(q[1].stage, 1);
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].find("line 5"), std::string::npos) << problems[0];
}

TEST_F(TriviaTest, TheTestEntrySpinsThroughTheUnlockAnimation) {
    RunningEvent(eng::TimeSpan(1, 0, 0, 0));
    CUtils::SetCurrentLandmarkMiniGame(1);
    auto* d = Open<MiniGameDialog>(DialogType::MiniGame);
    ASSERT_TRUE(d);
    // The spin is granted by hand, as no landmark was finished on opening and the wheel would have
    // nothing to spend.
    d->currentSpin = 1;
    d->Test_1();
    Seconds(1.2f);
    EXPECT_EQ(d->currentSpin, 1) << "the wheel waits for the unlock animation";
    Seconds(.6f);
    // The count drops when the wheel starts, not when it stops; the prize is only reported after
    // the longer wait that follows.
    EXPECT_EQ(d->currentSpin, 0) << "the unlock animation's event spun it";
    Seconds(8.f);
    EXPECT_EQ(Events("claim_event_prize"), 1u);
}

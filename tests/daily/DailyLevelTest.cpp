// The daily level's item counter and the daily win dialog.
#include "DailyFixture.h"

#include "engine/Strings.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CurrencyController.h"
#include "modes/ButterFly.h"
#include "modes/daily/DailyUIProcess.h"
#include "modes/daily/WinDaily.h"
#include "puzzle/GameLevel.h"
#include "puzzle/BoardServices.h"
#include "puzzle/LevelPacks.h"

// Checks how the items found in a daily level reach the day record, the on-screen counter and the
// win dialog's payout. The day record is the shared state: the tests change it directly or through
// the board, and the counter reads it in the column of the current language. The set-up adds the
// level packs and a home scene after the base set-up, which resets the engine. StartCounter
// attaches the label before stepping a frame, so the count can be read when it returns.
class DailyLevelTest : public DailyFixture {
protected:
    void SetUp() override {
        DailyFixture::SetUp();
        LevelPacks::Register();
        eng::SceneManager::Register(1, "Home", [] { eng::Node::Create("HomeScene"); });
    }
    DailyUIProcess* StartCounter() {
        eng::Node* n = eng::Node::Create("DailyHeader");
        auto* p = n->AddComponent<DailyUIProcess>();
        p->numprocessT = eng::HandleOf(eng::Node::Create("Count", n)->AddComponent<eng::Text>());
        Frames(1);
        return p;
    }
};

TEST_F(DailyLevelTest, TheCounterShowsTheDaysItemsOverItsAnswersAndFollowsLandingButterflies) {
    LoadStored("");
    auto level = GameLevel::Load(DailyChallengeController::GetPuzzlePath(daily->IndexDayClick));
    ASSERT_TRUE(level);
    // The expected total is taken from the level itself: its answers are separated by bars, so two
    // bars mean three answers.
    int answers = int(eng::Strings::Split(level->answers, '|').size());
    DailyChallengeDayData day = daily->GetDayData(daily->IndexDayClick);
    // The day is a local value, so the new count reaches the keeper's record only through Save.
    day.SetItemCollected(2);
    day.Save();
    auto* counter = StartCounter();
    EXPECT_EQ(counter->NumAnswer(), answers);
    EXPECT_EQ(counter->numprocessT->text, "2/" + std::to_string(answers));

    // A revealed gift raises the day's count at once; the label follows when the butterfly lands.
    day = daily->GetDayData(daily->IndexDayClick);
    day.SetItemCollected(3);
    day.Save();
    EXPECT_EQ(counter->numprocessT->text, "2/" + std::to_string(answers));
    eng::Node* b = eng::Node::Create("ButterFly");
    // The landing is called directly instead of being animated. It alone refreshes the label, with
    // no frame stepped in between.
    b->AddComponent<ButterFly>()->OnMoveComplete();
    EXPECT_EQ(counter->numprocessT->text, "3/" + std::to_string(answers));

    language->SetLanguage(2);
    counter->UpdateUI();
    EXPECT_EQ(counter->numprocessT->text, "0/" + std::to_string(answers)) << "the German column is its own";
}

TEST_F(DailyLevelTest, TheBoardsGiftCountIsTheDayRecordsOfTheCurrentLanguage) {
    LoadStored("");
    BoardServices board;
    // The board writes straight to the selected day's record; no Save is needed here before the
    // keeper reads the count back.
    board.SetDailyItemCollected(2);
    EXPECT_EQ(daily->GetDayData(daily->IndexDayClick).GetItemCollected(), 2) << "kept in the day record";
    EXPECT_EQ(board.GetDailyItemCollected(), 2);
    auto* counter = StartCounter();
    EXPECT_EQ(counter->numprocessT->text.substr(0, 2), "2/");
    language->SetLanguage(1);
    EXPECT_EQ(board.GetDailyItemCollected(), 0) << "the French column is its own";
}

TEST_F(DailyLevelTest, TheWinDialogRecordsTheWinPaysTheButterfliesAndGoesHome) {
    // These values must be in place before the dialog opens, since opening already records the
    // win, raises the streak and resets the butterfly count. Three butterflies earn 30 coins, ten
    // each.
    Prefs::butterflyProcess(3);
    Prefs::CountDailyStreak(4);
    Prefs::MaxDailyStreak(4);
    auto* d = Open<WinDailyV2>(DialogType::WinDailyPuzzle);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->GoldEarn(), 30);
    EXPECT_EQ(d->textMessager->text, "You earned 30 coins!");
    EXPECT_EQ(Prefs::butterflyProcess(), 0);
    EXPECT_TRUE(CUtils::IsPlayedDailyPuzzle());
    EXPECT_EQ(Prefs::CountDailyStreak(), 5);
    EXPECT_EQ(Prefs::MaxDailyStreak(), 5);
    EXPECT_EQ(Prefs::numDailyInGameAchivement(), 1);
    EXPECT_EQ(Prefs::currentLevelDaily(), 1);
    // The balance is read after opening and before the claim, so the 30 coins must come from
    // ClaimAndClose.
    int coins = CurrencyController::GetBalance();
    d->ClaimAndClose();
    // The button is off as soon as the claim starts, before the coins arrive, so it cannot be
    // tapped for a second payout.
    EXPECT_FALSE(d->collectButton->interactable);
    Seconds(2.f);
    EXPECT_EQ(CurrencyController::GetBalance(), coins + 30);
    EXPECT_EQ(eng::SceneManager::GetActiveSceneIndex(), 1) << "home after the close";
}

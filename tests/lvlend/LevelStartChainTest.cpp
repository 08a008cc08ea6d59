/*
 * Tests which dialogs, guides and gifts come up when a level starts. A test sets coins, flags and
 * the level, runs the chain once, and reads the open dialog, the stored marks and the calls noted
 * by StandIn, which plays the rest of the game. Dialogs are bare shells, so only their type
 * matters. Many steps leave a lasting mark, so running the same level twice in one test is how the
 * once-only rules are checked. Since steps can compete, tests often set a high balance to keep the
 * welcome gift away.
 */
#include "tests/lvlend/LvlendWorld.h"

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/ConfigController.h"
#include "foundation/CurrencyController.h"
#include "foundation/DialogController.h"
#include "foundation/DialogViews.h"
#include "foundation/Prefs.h"
#include "foundation/UiKit.h"
#include "level/GuideViews.h"
#include "level/LevelStartChain.h"
#include "online/AdsController.h"
#include "online/MaxAdsController.h"
#include "shell/DialogControllerNew.h"
#include "engine/Clock.h"

namespace {

class Chain : public LvlendWorld {
protected:
    void SetUp() override {
        LvlendWorld::SetUp();
        dc = DialogController::instance;
        // Registers the same empty shell under a separate path for each dialog type, so that the
        // chain can open a dialog without its real views.
        for (int t = 0; t < kDialogTypeCount; ++t) {
            std::string path = std::string("Test/") + DialogTypeName(t);
            eng::Templates::Register(path, [](eng::Node& root) {
                auto* d = root.AddComponent<Dialog>();
                DialogViews::BuildShell(root, *d, {400, 300}, "Test", "");
            });
            dc->baseDialogs[size_t(t)] = path;
        }
        chain = eng::Node::Create("MainController")->AddComponent<LevelStartChain>();
        // The back pointer is set before the chain gets the object, because its callbacks write
        // into this fixture.
        stand.t = this;
        LevelStartChain::SetGame(&stand);
        Frames(1);
    }
    // Plays level number L; the newest unlocked level number is `newest` (L when omitted).
    void Play(int L, int newest = -1) {
        if (newest < 0) newest = L;
        // Level numbers count from one, but the cursor and the unlocked index count from zero:
        // level 13 is stored as 12.
        SetCursor(L - 1);
        SetUnlocked(newest - 1);
        // Must follow the two setters, since the highest level reached is worked out from what
        // they store.
        config->UpdateLevelMaxReached();
    }
    void Run(int L, int newest = -1) {
        Play(L, newest);
        chain->CheckShowDialog();
        // The frames let a requested dialog become the current one before a test reads it.
        Frames(2);
    }
    std::string Opened() const { return dc->current ? DialogTypeName(int(dc->current->dialogType)) : ""; }
    void CloseAll() {
        // Closing takes time, so half a second passes before the current dialog is looked at
        // again. The loop also clears a dialog that comes up after another has closed.
        while (dc->current) {
            dc->CloseCurrentDialog();
            Seconds(0.5f);
        }
    }

    // Stands in for the board, the boosters and the sales where a test needs to see or steer them.
    struct StandIn : LevelStartChain::Game {
        Chain* t = nullptr;
        bool boardHasBee = false, butterflyKey = false, removeAdsSaleReady = false;
        std::vector<DialogType> sales;
        std::string guideWord;
        std::vector<std::string> answers;
        void LockInputUI(bool on) override { t->locked = on; }
        void InitUnlockPickUp() override { ++t->pickUpUnlocks; }
        void ToggleCell(int line) override { t->toggled.push_back(line); }
        bool BoardHasBee() override { return boardHasBee; }
        bool LevelHasButterflyKey() override { return butterflyKey; }
        bool IsSaleReady(DialogType type) override { return removeAdsSaleReady && type == DialogType::SaleRemoveAds; }
        // The request is recorded and nothing is opened, so a sale shows up in this list and not
        // in Opened().
        void ShowDialogSale(DialogType type) override { sales.push_back(type); }
        std::string GuideWord() override { return guideWord; }
        std::vector<std::string> ListAnswers() override { return answers; }
    };
    StandIn stand;
    DialogController* dc = nullptr;
    LevelStartChain* chain = nullptr;
    bool locked = false;
    int pickUpUnlocks = 0;
    std::vector<int> toggled;
};

TEST_F(Chain, FirstArrivalAtThirteenRunsTheSpinGuideAloneAndStartsTheSpecialSpinCount) {
    eng::Node* layer = eng::Node::Create("LiftedGuides");
    UiKit::MakeCanvas(*layer, "UI", 13);
    GuideViews::BuildLiftedGuides(*chain, nullptr, layer);
    ASSERT_TRUE(chain->guideSpin);
    CurrencyController::SetBalance(50);  // the welcome gift would be due
    Prefs::NumLuckySpin(3);
    config->LevelPassThisSession = 1;
    Run(13);
    // The special spin count starts from the three lucky spins owned, and the session's passed
    // levels start again from 0.
    EXPECT_EQ(Prefs::NumSpinSpecial(), 3);
    EXPECT_EQ(config->LevelPassThisSession, 0);
    // The chain has already chosen the guide, but it appears only after a delay.
    EXPECT_FALSE(chain->guideSpin->activeSelf());
    Seconds(0.6f);
    EXPECT_TRUE(chain->guideSpin->activeSelf());
    EXPECT_TRUE(CUtils::IsFirstShowSpin());
    // Fifty coins on level 13 would earn the welcome gift, so an empty result shows that the guide
    // ended the chain.
    EXPECT_EQ(Opened(), "");
    chain->ShowLuckySpinDialog();  // the spin button while the guide shows closes the guide first
    Seconds(0.3f);
    EXPECT_FALSE(chain->guideSpin->activeSelf());
    EXPECT_EQ(Opened(), "LuckySpin");
}

TEST_F(Chain, RatePromptWaitsOneLevelAfterAnEndOfLevelInterstitial) {
    // The interstitial closed level 7, so the prompt due on level 8 is moved to level 9. Level 9
    // is not a rate level by itself; the stored number is what opens the dialog there.
    config->LevelShowInterEndLevel = 7;
    Run(8);
    EXPECT_EQ(Opened(), "");
    EXPECT_EQ(config->LevelShowRateLate, 9);
    Run(9);
    EXPECT_EQ(Opened(), "Rate");
    EXPECT_EQ(Prefs::CountShowRate(), 1);
}

TEST_F(Chain, RateLevelsAreEightThenEveryHundredAndFiftyWhileUnratedAndShownFewerThanFiveTimes) {
    struct Case {
        int level, shownBefore;
        bool rated, expected;
    };
    // Rate levels are 8, 8 + 150 = 158 and 8 + 300 = 308. Level 308 fails here only because the
    // game is already rated. Level 158 passes after four showings and fails after five.
    const Case cases[] = {
        {8, 0, false, true}, {158, 4, false, true}, {308, 0, true, false}, {158, 5, false, false}, {7, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        Prefs::CountShowRate(c.shownBefore);
        CUtils::SetRateGame(c.rated);
        // Clears a postponed prompt, which could otherwise make a level count as a rate level.
        config->LevelShowRateLate = 0;
        Play(c.level);
        EXPECT_EQ(chain->IsTimeToShowRate(c.level), c.expected);
    }
}

TEST_F(Chain, PickUpUnlockRunsHalfASecondLaterAndTheChainGoesOn) {
    // Forty coins make the welcome gift due, which gives the test a later step to watch while the
    // unlock is still waiting.
    CurrencyController::SetBalance(40);
    Run(30);
    EXPECT_TRUE(locked);
    EXPECT_EQ(pickUpUnlocks, 0);
    EXPECT_EQ(Opened(), "WelcomeGift");  // a later step still opens on the same start
    Seconds(0.6f);
    EXPECT_EQ(pickUpUnlocks, 1);
}

TEST_F(Chain, BeeRewardOnLevelFortyNineMarksTheLevelAsCarryingABee) {
    CurrencyController::SetBalance(500);
    Run(49);
    EXPECT_EQ(Opened(), "BeeRewardDialog");
    EXPECT_TRUE(chain->LevelHasBee);
}

TEST_F(Chain, BeeOnTheBoardOrAButterflyKeyHoldsTheBeeRewardBack) {
    CurrencyController::SetBalance(500);
    // The two causes are raised one at a time, so each is shown to hold the reward back by itself.
    stand.boardHasBee = true;
    Run(49);
    EXPECT_EQ(Opened(), "");
    stand.boardHasBee = false;
    stand.butterflyKey = true;
    Run(61);
    EXPECT_EQ(Opened(), "");
    EXPECT_FALSE(chain->LevelHasBee);
}

TEST_F(Chain, FirstArrivalAtThirtySevenOpensTheBeeIntro) {
    // Level 37 is still in the range of the welcome gift, so the balance is kept high enough that
    // it cannot open.
    CurrencyController::SetBalance(500);
    Run(37);
    EXPECT_TRUE(chain->LevelHasBee);
    EXPECT_EQ(Opened(), "BeeIntroDialog");
    EXPECT_TRUE(CUtils::HasShowIntroBee());
    CloseAll();
    // The flag is lowered so that the second run starts like the first. The stored mark of the
    // introduction is what keeps the dialog closed.
    chain->LevelHasBee = false;
    Run(37);
    EXPECT_EQ(Opened(), "");
}

TEST_F(Chain, WelcomeGiftOpensBelowOneHundredCoinsUpToLevelForty) {
    struct Case {
        int coins, level;
        bool opens;
    };
    // The cases stand at the limits: 99 coins open the gift and 100 do not, and on level 41 even
    // 10 coins are no longer enough.
    const Case cases[] = {{99, 20, true}, {100, 20, false}, {10, 41, false}};
    for (const auto& c : cases) {
        // Joins both numbers in one label: 99 coins on level 20 reads as 99020.
        SCOPED_TRACE(c.coins * 1000 + c.level);
        CurrencyController::SetBalance(c.coins);
        Run(c.level);
        EXPECT_EQ(Opened() == "WelcomeGift", c.opens);
        CloseAll();
    }
}

TEST_F(Chain, RemoveAdsOfferNeedsAnInterstitialOnThePreviousLevelAndMarksTheDayCount) {
    // Without the ads facade the offer is never valid and changes nothing.
    config->HasInterShowed = true;
    config->LevelShowInter = 19;
    CUtils::SetCountInterShowInDay(2);
    // Play sets the level without running the chain, so the check below is called on its own and
    // the day count of 2 can be seen to stay as it was.
    Play(20);
    EXPECT_FALSE(chain->IsValidToShowRemoveAds());
    EXPECT_EQ(CUtils::GetCountInterShowInDay(), 2);
}

TEST_F(Chain, RemoveAdsOffersOpenOncePerSessionAfterAnInterstitial) {
    auto* max = game->AddComponent<MaxAdsController>();
    auto* ads = game->AddComponent<AdsController>();
    // With the facade in place the same settings as in the test above now make the offer valid.
    ads->maxAdsController = eng::HandleOf(max);
    CurrencyController::SetBalance(500);
    config->HasInterShowed = true;
    config->LevelShowInter = 19;
    CUtils::SetCountInterShowInDay(2);
    Run(20);
    EXPECT_EQ(Opened(), "buyRemoveAds");
    EXPECT_TRUE(ads->removeAdsDialogShowedInThisSession);
    // The day count of 2 is replaced by -1 once the offer has been made.
    EXPECT_EQ(CUtils::GetCountInterShowInDay(), -1);
    CloseAll();
    // The interstitial is again on the level before, so the session flag alone stops a second
    // offer.
    config->LevelShowInter = 20;
    Run(21);
    EXPECT_EQ(Opened(), "");

    // The remove-ads sale after an end-of-level interstitial, in a new session.
    ads->removeAdsDialogShowedInThisSession = false;
    stand.removeAdsSaleReady = true;
    const std::vector<DialogType>& sales = stand.sales;
    config->LevelShowInterEndLevel = 21;
    Run(22);
    EXPECT_EQ(sales, std::vector<DialogType>{DialogType::SaleRemoveAds});
    EXPECT_TRUE(ads->removeAdsDialogShowedInThisSession);
    // The sale is still ready, but the session flag is up again, so the list keeps its single
    // entry.
    Run(23);
    EXPECT_EQ(sales.size(), 1u);
}

TEST_F(Chain, LevelOnePanelTeachesTheFirstWordThenTheNextAndEndsOnTheThird) {
    eng::Node* panel = eng::Node::Create("PanelShowGuide");
    chain->panelShowGuide = eng::HandleOf(panel->AddComponent<eng::CanvasGroup>());
    chain->textGuide = eng::HandleOf(eng::Node::Create("Text", panel)->AddComponent<eng::Text>());
    stand.guideWord = "cat";
    stand.answers = {"act", "cat ", "tac"};
    Play(1);
    chain->ShowGuideHowToPlay(0);
    EXPECT_TRUE(config->IsShowingTutorialLevelOne);
    EXPECT_EQ(chain->textGuide->text, "Swipe the word <color=#ff0084>CAT</color>");
    EXPECT_EQ(toggled.back(), 1);
    // Long enough for the panel to fade in completely.
    Seconds(1.1f);
    EXPECT_NEAR(chain->panelShowGuide->alpha, 1.f, 1e-3);
    chain->ShowGuideHowToPlay(1);
    EXPECT_EQ(chain->textGuide->text, "Great! Now add the word <color=#ff0084>CAT</color>");
    chain->ShowGuideHowToPlay(2);
    EXPECT_FALSE(panel->activeSelf());
    // A line of -1 means that no line is singled out any more. The end also stores the lasting
    // mark and lowers the tutorial flag.
    EXPECT_EQ(toggled.back(), -1);
    EXPECT_TRUE(CUtils::GetIsShowGuideLevelOne());
    EXPECT_FALSE(config->IsShowingTutorialLevelOne);

    // The earlier calls are forgotten so that an empty list proves the next call did nothing.
    toggled.clear();
    Play(2);  // past the first level the panel never shows
    chain->ShowGuideHowToPlay(0);
    EXPECT_TRUE(toggled.empty());
}

TEST_F(Chain, TaughtWordLineIsTheLastEqualAnswer) {
    const std::vector<std::string> answers{"tea", "eat", " EAT", "ate"};
    // Both "eat" at 1 and " EAT" at 2 match once blanks and case are ignored, and the later one
    // wins.
    EXPECT_EQ(LevelStartChain::LineOfWord(answers, "EAT"), 2);
    EXPECT_EQ(LevelStartChain::LineOfWord(answers, "ate"), 3);
    // A word that is not found gives 0, the same as a match on the first line, so the caller
    // cannot tell them apart. An empty list gives 0 too.
    EXPECT_EQ(LevelStartChain::LineOfWord(answers, "zzz"), 0);
    EXPECT_EQ(LevelStartChain::LineOfWord({}, ""), 0);
}

TEST_F(Chain, HintTutorialOnLevelThreeLiftsTheHintButtonAndPaysThreeHintsOnItsTap) {
    eng::Node* block = eng::Node::Create("RightBlock");
    eng::Node* hint = eng::Node::Create("HintButton", block);
    // The second child makes the order testable: the hint button has to return to index 0, in
    // front of this one, and not to the end.
    eng::Node::Create("Other", block);
    hint->AddComponent<eng::Canvas>()->overrideSorting = true;
    eng::Node* overlay = eng::Node::Create("GuideHint");
    overlay->SetActive(false);
    chain->hintButton = hint->handle();
    chain->guideHintDialog = overlay->handle();
    chain->guideHintImage = eng::HandleOf(overlay->AddComponent<eng::Image>());
    chain->textFreeHint = eng::Node::Create("FreeHint", overlay)->handle();
    chain->textFreeHint->SetActive(false);
    // Starting from one hint shows that the three are added, 1 + 3 = 4, and do not replace the
    // stock.
    Prefs::numHint(1);
    Run(3);
    Seconds(0.6f);
    EXPECT_TRUE(locked);
    EXPECT_TRUE(overlay->activeSelf());
    Seconds(0.6f);
    // The button is moved under the overlay for the tutorial, which is why its old parent and
    // place must be restored on closing.
    EXPECT_EQ(hint->parent(), overlay);
    EXPECT_TRUE(chain->textFreeHint->activeSelf());
    EXPECT_NEAR(chain->guideHintImage->color.a, 0.627451f, 1e-4);

    chain->CloseDialogGuideHint();
    EXPECT_EQ(Prefs::numHint(), 4);
    EXPECT_EQ(Prefs::HintEarnInLevel(), 3);
    EXPECT_TRUE(CUtils::IsShowIntroHint());
    EXPECT_FALSE(locked);
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_EQ(hint->parent(), block);
    EXPECT_EQ(hint->GetSiblingIndex(), 0);
    // The first tap has already ended the tutorial, so the payment must not be repeated.
    chain->CloseDialogGuideHint();  // a second tap pays nothing
    EXPECT_EQ(Prefs::numHint(), 4);
}

TEST_F(Chain, PlayersPastTheHintTutorialNeverSeeIt) {
    eng::Node* overlay = eng::Node::Create("GuideHint");
    overlay->SetActive(false);
    chain->guideHintDialog = overlay->handle();
    // Level three is replayed with level six already unlocked. The tutorial is marked as seen
    // without being shown, and the input must not be locked, as no overlay is there to release it.
    Play(3, 6);
    chain->ShowDialogGuideHint();
    EXPECT_TRUE(CUtils::IsShowIntroHint());
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_FALSE(locked);
}

// The weekend's chapter reward has no announcing dialog in this build: the chain starts the
// weekend (the end-of-level dialog then triples the chapter gift) and opens nothing.
TEST_F(Chain, TheWeekendChapterRewardStartsWithoutItsMissingDialog) {
    eng::Clock::Set(eng::DateTime(2026, 3, 14, 12, 0, 0));  // a Saturday
    game->AddComponent<DialogControllerNew>();
    CurrencyController::SetBalance(500);
    // An empty path takes away the template that the setup registered, so the dialog cannot be
    // built.
    dc->baseDialogs[size_t(DialogType::QuadChapterReward)].clear();
    ASSERT_TRUE(DialogControllerNew::instance);
    // Play is used in place of Run because the introduction has to be seen as due before the chain
    // uses it up.
    Play(52);
    ASSERT_TRUE(DialogControllerNew::instance->IsCanShowIntroQuad());
    chain->CheckShowDialog();
    Frames(2);
    EXPECT_EQ(Opened(), "");
    // The introduction is no longer due although no dialog opened, so it will not be tried again,
    // and the weekend event is running all the same.
    EXPECT_FALSE(DialogControllerNew::instance->IsCanShowIntroQuad());
    EXPECT_TRUE(DialogControllerNew::instance->IsEventEquaChapterReward());
}

}  // namespace

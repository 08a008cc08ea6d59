// The whole set built on a gameplay screen as the game builds it: the buttons act on the board,
// and the bee dialogs pay their bees and send them over the same board.
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CurrencyController.h"
#include "foundation/DialogController.h"
#include "foundation/Prefs.h"
#include "level/BeeDialogs.h"
#include "level/Compliment.h"
#include "level/LevelFigures.h"
#include "level/LevelStartChain.h"
#include "level/RewardInCell.h"
#include "level/Rockets.h"
#include "level/Squirrel.h"
#include "tests/lvlboost/BoosterFixture.h"

// Builds the boosters, rockets, bees, squirrel figures and compliment together with BuildAll and
// tests how they work on one shared board. The tests reach the parts through their static instance
// pointers and start actions as a player would, by pressing buttons or opening dialogs. The dialog
// controller and the input lock must exist before the build and the dialogs use them. Long waits
// let whole flights finish, after which the stocks, the locks and the shown cells are compared.
class LevelBoostersScene : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        config->node()->AddComponent<FirebaseAnalyticsController>()->firebaseInitialized = true;
        config->node()->AddComponent<DialogControllerNew>();
        dialogs = config->node()->AddComponent<DialogController>();
        main->lockInputUI = eng::Node::Create("LockInputUI", canvasNode)->handle();
        main->lockInputUI->SetActive(false);
        BoosterViews::BuildAll(canvasNode, main->node(), board->node());
        Frames(1);
    }
    // Three answers that do not cross: CAT, DOG, PIG on rows 0, 2 and 4.
    static GameLevel ThreeWords() {
        return GameLevel{false, "catdogpi", "cat|dog|pig", {"C0|A0|T0", "-|-|-", "D1|O1|G1", "-|-|-", "P2|I2|G2"}};
    }
    DialogController* dialogs = nullptr;
};

TEST_F(LevelBoostersScene, ButtonsReachTheBoard) {
    ASSERT_NE(Boosters::instance, nullptr);
    ASSERT_NE(Rockets::instance, nullptr);
    ASSERT_NE(RewardInCell::instance, nullptr);
    ASSERT_NE(LevelFigures::instance, nullptr);
    ASSERT_NE(Compliment::instance, nullptr);
    AtLevel(60);
    LoadAndWait(CatAct());
    Prefs::numPickUp(1);
    // Pressed through the Button component, so the test also covers the wiring between button and
    // handler.
    Boosters::instance->targetButton->GetComponent<eng::Button>()->Press();
    EXPECT_EQ(Boosters::instance->TargetOverlays().size(), 5u);
    EXPECT_FALSE(Boosters::instance->textPickOneLetter->text.empty());
    Boosters::instance->closeTargetButton->GetComponent<eng::Button>()->Press();
    Frames(1);
    EXPECT_TRUE(Boosters::instance->TargetOverlays().empty());
    // Opening and closing the panel without a tap leaves the item in stock.
    EXPECT_EQ(Prefs::numPickUp(), 1);
}

TEST_F(LevelBoostersScene, BeeIntroDialogPaysTwelveBeesAndSendsThemOverTheBoard) {
    AtLevel(36);
    LoadAndWait(ThreeWords());
    dialogs->ShowDialog(DialogType::BeeIntroDialog, DialogShow::STACK);
    // The dialog is looked up after two frames, once it has become the current one.
    Frames(2);
    auto* intro = dialogs->GetCurrentAs<BeeIntroDialog>();
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->numBeeText->text, "12");
    intro->claimButton->Press();
    // The bees are paid on the press, before any flies, while the input lock is already on.
    EXPECT_EQ(CurrencyController::GetBee(), 12);
    EXPECT_TRUE(main->lockInputUI->activeSelf());
    Seconds(120.f);
    // Twelve paid less three flown leaves nine. The flights have ended by now, so the lock is off
    // and the wheel is back.
    EXPECT_EQ(CurrencyController::GetBee(), 9) << "three bees fly";
    EXPECT_FALSE(main->lockInputUI->activeSelf());
    EXPECT_TRUE(svc->isTouch);
    EXPECT_EQ(ready, 1) << "a dialog's bees do not report the board ready again";
    // Three cells per word in row order: each answer has its first letter revealed, one for each
    // bee.
    EXPECT_EQ(Shown(), "100100100");
}

TEST_F(LevelBoostersScene, BeeRewardDialogPaysFiveBeesOnceAndClearsTheOffer) {
    AtLevel(48);
    LoadAndWait(ThreeWords());
    // Puts an offer in place, so that the -1 read at the end shows it was cleared.
    CUtils::SetLevelVideoRewardBee(49);
    dialogs->ShowDialog(DialogType::BeeRewardDialog, DialogShow::STACK);
    // Nothing is pressed here: the dialog pays, sends its bees and closes by itself within this
    // time.
    Seconds(120.f);
    EXPECT_EQ(CurrencyController::GetBee(), 2) << "five paid, three flown";
    EXPECT_TRUE(CUtils::GetShowDialogRewardBee());
    EXPECT_EQ(CUtils::GetLevelVideoRewardBee(), -1);
    EXPECT_FALSE(dialogs->IsDialogShowing());
}

TEST_F(LevelBoostersScene, SquirrelGuideTapLeadsToTheSwipeStepOverTheSquirrelsWord) {
    AtLevel(60);
    board->Load(ThreeWords(), false, true);
    Seconds(2.f);
    LevelFigures* f = LevelFigures::instance;
    ASSERT_TRUE(f->objGuildeSquirrel->activeSelf());
    ASSERT_NE(board->_squirrelCell.get(), nullptr);
    // The squirrel may sit on any of the three words, so the expected one is read from its cell.
    // The line number is an index into the words in the order of the level's answers.
    int line = board->_squirrelCell->indexLineWord[0];
    const char* words[] = {"CAT", "DOG", "PIG"};
    f->objGuildeSquirrel->GetComponent<eng::Button>()->Press();
    EXPECT_FALSE(f->objGuildeSquirrel->activeSelf());
    EXPECT_FALSE(main->IsShowGuideSquirrel);
    EXPECT_TRUE(f->panelShowGuide->activeSelf());
    // The guide text must name the squirrel's own word, wrapped in the colour tag.
    EXPECT_EQ(f->textGuide->text, std::string("Swipe the word <color=#ff0084>") + words[line] + "</color>!");
    EXPECT_TRUE(f->_onGuideSwipeSquirrel);
    // A found answer (or a jump) closes the level's tutorial panels, the squirrel's with them.
    main->node()->AddComponent<LevelStartChain>();
    main->OffGuideLevelOne();
    EXPECT_FALSE(f->panelShowGuide->activeSelf());
    EXPECT_FALSE(f->_onGuideSwipeSquirrel);
}

TEST_F(LevelBoostersScene, ARestoredSquirrelKeepsItsCellAndStillJumps) {
    Prefs::isFirstShowButterfly(true);
    AtLevel(60);
    board->Load(ThreeWords(), false, true);
    Seconds(2.f);
    Cell* first = board->_squirrelCell.get();
    ASSERT_NE(first, nullptr);
    auto cells = board->LevelCells();
    // Remembers the position instead of the pointer, because the second load may give the board
    // other cell objects.
    int index = int(std::find(cells.begin(), cells.end(), first) - cells.begin());
    board->Load(ThreeWords(), false, true);
    Seconds(2.f);
    // Makes sure the second load really continued a saved game; otherwise the squirrel could be on
    // the same cell by chance.
    ASSERT_TRUE(board->IsProgress);
    ASSERT_NE(board->_squirrelCell.get(), nullptr);
    EXPECT_EQ(board->LevelCells()[index], board->_squirrelCell.get());
    ASSERT_TRUE(board->_squirrel);
    EXPECT_NE(board->_squirrel->GetComponent<Squirrel>(), nullptr);
    // A wrong word makes the squirrel jump, and it has to leave the restored cell.
    board->CheckAnswer("QZ");
    EXPECT_NE(board->_squirrelCell.get(), board->LevelCells()[index]);
}

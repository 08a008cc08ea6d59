// The paid boosters: what each press costs and from which stock, which cells the power-up may
// pick, the pick-up panel's round trip, the button looks and the one-time unlock tutorials.
#include <map>
#include <set>

#include "common/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/CUtilsTime.h"
#include "foundation/CurrencyController.h"
#include "foundation/Prefs.h"
#include "level/BoosterWidgets.h"
#include "level/EffectHint.h"
#include "level/ExtraWord.h"
#include "tests/lvlboost/BoosterFixture.h"

// Drives the booster handlers on a loaded board and compares what they leave behind: stocks in
// Prefs, the coin balance, recorded analytics events and the cells' shown flags. Checks straight
// after a press cover what happens at once, such as payment and the touch lock, while those after
// Frames or Seconds cover what the animations finish. Many tests load CART over ART, where cells 0
// to 3 are CART and 4 to 6 are ART. Stocks and coins must be set before the press, because the
// press decides from them how to pay.
TEST(RandomCellShow, CountsByHiddenCellsAndMarksEveryChosenCellShown) {
    testkit::ResetWorld();
    // hidden cells -> how many the power-up may reveal
    const std::map<int, std::set<int>> expected = {
        {0, {0}}, {1, {1}}, {2, {2}}, {3, {3}}, {4, {3}}, {5, {3, 4}}, {6, {3, 4, 5}}, {9, {3, 4, 5}}};
    eng::Node* root = eng::Node::Create("Cells");
    for (auto& [n, allowed] : expected) {
        std::set<int> seen;
        // The pick count is random for larger boards, so one call proves little. Over 300 rounds
        // the set of counts seen must equal the allowed set: with six hidden cells, 3, 4 and 5
        // must each turn up and nothing else may.
        for (int round = 0; round < 300; ++round) {
            std::vector<Cell*> cells;
            // Each round needs fresh cells, because the call marks its picks as shown and reused
            // cells would no longer all be hidden.
            for (int i = 0; i < n; ++i) cells.push_back(eng::Node::Create("Cell", root)->AddComponent<Cell>());
            std::vector<Cell*> chosen = Boosters::RandomCellShow(cells);
            seen.insert(int(chosen.size()));
            // A cell picked twice would collapse in the set and make it smaller than the vector.
            std::set<Cell*> distinct(chosen.begin(), chosen.end());
            ASSERT_EQ(distinct.size(), chosen.size()) << n;
            int shown = 0;
            for (Cell* c : cells) shown += c->isShown ? 1 : 0;
            ASSERT_EQ(shown, int(chosen.size())) << "only the chosen cells are marked, n=" << n;
            for (Cell* c : chosen) ASSERT_TRUE(c->isShown);
        }
        EXPECT_EQ(seen, allowed) << "hidden cells: " << n;
    }
    // A plain TEST has no fixture to tear down, so the test resets the engine itself after
    // creating cells under its own root.
    eng::Engine::Reset();
}

// With the four CART nodes inactive, three hidden cells remain that may be picked. The count table
// above gives exactly three for that, so the outcome is fixed although the picking is random.
TEST_F(BoosterTest, PowerUpRevealsOnlyActiveHiddenCellsAndGivesTheWheelBackLater) {
    AtLevel(60);
    LoadAndWait(CartArt());
    auto cells = board->LevelCells();
    ASSERT_EQ(cells.size(), 7u);
    cells[0]->node()->SetActive(false);
    cells[1]->node()->SetActive(false);
    cells[2]->node()->SetActive(false);
    cells[3]->node()->SetActive(false);
    Prefs::numPowUp(1);
    boosters->OnRocketClick();
    // The press takes the wheel away at once; it is still away after one second and is back by 3.5
    // seconds.
    EXPECT_FALSE(svc->isTouch);
    EXPECT_EQ(Prefs::numPowUp(), 0);
    // The item came from the stored stock, which is recorded as one spend event.
    EXPECT_EQ(Events("spend_virtual_currency"), 1u);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(cells[i]->isShown) << "inactive cell " << i << " was picked";
    // The flags are set by the press itself, before any animation time has passed.
    for (int i = 4; i < 7; ++i) EXPECT_TRUE(cells[i]->isShown) << "marked at once, cell " << i;
    Seconds(1.f);
    EXPECT_EQ(bsvc->acorns, 1) << "the ART line was completed once";
    EXPECT_FALSE(svc->isTouch);
    Seconds(2.5f);
    EXPECT_TRUE(svc->isTouch);
}

TEST_F(BoosterTest, PowerUpPaysAcornStockThenStoredThenCoinsElseOffersASale) {
    AtLevel(60);
    LoadAndWait(CartArt());
    struct Case {
        int acorn, stored, coins;
        int acornAfter, storedAfter, coinsAfter;
        size_t spendEvents;  // item spends plus coin spends
        bool revealed;
    };
    // The rows follow the order of payment. An acorn-event item goes first and records no spend. A
    // stored item goes next with one event. Then coins pay 300, so 350 leaves 50. With 299, one
    // coin short, nothing is spent and the sale is offered.
    const Case cases[] = {
        {1, 2, 100, 0, 2, 100, 0, true},
        {0, 2, 100, 0, 1, 100, 1, true},
        {0, 0, 350, 0, 0, 50, 1, true},
        {0, 0, 299, 0, 0, 299, 0, false},
    };
    for (const Case& c : cases) {
        // The cases share one board, and HiddenCount() < 7 is the sign of a reveal, so each case
        // must start with all seven cells hidden.
        board->ResetSavedGame();
        LoadAndWait(CartArt());
        // Events() counts what is in the record file, so deleting it makes the expected number
        // belong to this case alone.
        std::filesystem::remove(plat::AnalyticsRecord::File());
        // Emptied so that "out_of_hint" can only come from this case's press, not from an earlier
        // one.
        analytics->SalePlacementIAP.clear();
        Prefs::AcornNumPowUpEarn(c.acorn);
        Prefs::numPowUp(c.stored);
        CurrencyController::SetBalance(c.coins);
        // Raised by hand so that the check after the press can see it being cleared, also in the
        // row where nothing can be paid.
        main->isShowPickUp = true;
        boosters->OnRocketClick();
        EXPECT_EQ(Prefs::AcornNumPowUpEarn(), c.acornAfter);
        EXPECT_EQ(Prefs::numPowUp(), c.storedAfter);
        EXPECT_EQ(CurrencyController::GetBalance(), c.coinsAfter);
        EXPECT_EQ(Events("spend_virtual_currency"), c.spendEvents);
        EXPECT_EQ(HiddenCount() < 7, c.revealed);
        // Compares two truths: the sale placement must be set exactly when no cell was revealed.
        EXPECT_EQ(analytics->SalePlacementIAP == "out_of_hint", !c.revealed);
        EXPECT_FALSE(main->isShowPickUp) << "every press removes the tutorial marks";
        // Lets the reveal run to its end before the next case reloads the board.
        Seconds(3.5f);
    }
}

TEST_F(BoosterTest, PickUpPanelPlacesOverlaysOnHiddenCellsAndRevealsTheTappedOne) {
    AtLevel(60);
    LoadAndWait(CartArt());
    Prefs::AcornNumPickUpEarn(1);
    Prefs::numPickUp(2);
    boosters->OnTargetClick();
    EXPECT_TRUE(boosters->targetPanel->activeSelf());
    EXPECT_FALSE(svc->isTouch);
    // One overlay lies on each hidden cell, in the order of LevelCells(), which is why index 4
    // below means cell 4.
    ASSERT_EQ(boosters->TargetOverlays().size(), 7u);
    EXPECT_TRUE(boosters->closeTargetButton->activeSelf()) << "past level 30 the close button takes the place";
    boosters->OnTargetClick();
    EXPECT_EQ(boosters->TargetOverlays().size(), 7u) << "a second press does not stack overlays";

    // The overlay of cell 4 (the A of ART).
    boosters->TargetOverlays()[4]->GetComponent<eng::Button>()->Press();
    // Payment happens on the tap. The acorn stock drops from 1 to 0, the stored 2 stay, and no
    // spend event is recorded for an acorn item.
    EXPECT_EQ(Prefs::AcornNumPickUpEarn(), 0);
    EXPECT_EQ(Prefs::numPickUp(), 2) << "the acorn-event stock goes first";
    EXPECT_EQ(Events("spend_virtual_currency"), 0u);
    EXPECT_TRUE(main->lockInputUI->activeSelf());
    // The overlays are checked one frame after the tap, once their removal has taken effect.
    Frames(1);
    EXPECT_TRUE(boosters->TargetOverlays().empty());
    boosters->OnTargetClick();  // ignored while the reveal runs
    EXPECT_TRUE(boosters->TargetOverlays().empty());

    Seconds(0.6f);
    // One digit per cell in board order; only the tapped cell 4 is shown.
    EXPECT_EQ(Shown(), "0000100");
    // ART has one of its three letters, so no word counts yet.
    EXPECT_EQ(bsvc->acorns, 0);
    Seconds(1.1f);
    EXPECT_FALSE(boosters->targetPanel->activeSelf());
    EXPECT_FALSE(main->lockInputUI->activeSelf());
    EXPECT_TRUE(svc->isTouch);
    // This flag must drop at the end of the reveal together with the panel and both locks, so that
    // the round trip leaves nothing switched on.
    EXPECT_FALSE(boosters->_animTargetPlayed);
}

// Runs the same completing tap in both modes. The letter is paid for and revealed in each, but
// only the main mode counts the finished word.
TEST_F(BoosterTest, PickUpThatCompletesALineCountsTheWordExceptInTheDailyMode) {
    for (PlayMode mode : {PlayMode::MAIN, PlayMode::DAILY}) {
        AtLevel(60);
        config->playMode = mode;
        board->ResetSavedGame();
        LoadAndWait(CartArt());
        bsvc->acorns = 0;
        auto cells = board->LevelCells();
        // Showing the A and R of ART leaves its T, cell 6, as the last hidden cell. The last
        // overlay is therefore the one whose tap completes the line.
        cells[4]->ShowAnswer(false);
        cells[5]->ShowAnswer(false);
        CurrencyController::SetBalance(250);
        boosters->OnTargetClick();
        boosters->TargetOverlays().back()->GetComponent<eng::Button>()->Press();
        // With no item in stock the tap costs 200 coins: 250 leaves 50.
        EXPECT_EQ(CurrencyController::GetBalance(), 50);
        Seconds(1.8f);
        EXPECT_TRUE(cells[6]->isShown);
        EXPECT_EQ(bsvc->acorns, mode == PlayMode::MAIN ? 1 : 0);
    }
}

TEST_F(BoosterTest, PickUpWithoutMeansOrHiddenCellsSpendsNothing) {
    AtLevel(60);
    LoadAndWait(CartArt());
    // One coin below the price of 200, so the press offers the sale instead of opening the panel.
    CurrencyController::SetBalance(199);
    boosters->OnTargetClick();
    EXPECT_FALSE(boosters->targetPanel->activeSelf());
    EXPECT_EQ(analytics->SalePlacementIAP, "out_of_hint");
    EXPECT_EQ(CurrencyController::GetBalance(), 199);

    // Closing an open panel without a tap costs nothing.
    Prefs::numPickUp(1);
    // Opening the panel only needs the means to pay; the stored item is still there after the
    // close because no overlay was tapped.
    boosters->OnTargetClick();
    boosters->OnCloseTargetPanelClick();
    Frames(1);
    EXPECT_FALSE(boosters->targetPanel->activeSelf());
    EXPECT_TRUE(boosters->TargetOverlays().empty());
    EXPECT_EQ(Prefs::numPickUp(), 1);
    EXPECT_TRUE(svc->isTouch);
}

TEST_F(BoosterTest, FirstPickUpBelowLevelThirtyGuidesOnceOnTheFirstHiddenCell) {
    AtLevel(29);
    LoadAndWait(CartArt());
    // With cell 0 already shown, the first hidden cell is cell 1, so the guide hand has to skip a
    // cell to be right.
    board->LevelCells()[0]->ShowAnswer(false);
    Prefs::numPickUp(3);
    boosters->OnTargetClick();
    EXPECT_TRUE(main->isShowPickUp);
    // The first guided press sets this mark, and the second press below then opens the panel
    // without the guide.
    EXPECT_TRUE(Prefs::isInitPickUpClick());
    EXPECT_TRUE(boosters->messagerPowUp->activeSelf());
    auto cells = board->LevelCells();
    // A cell may have no hand object, so the handle is tested before it is read.
    EXPECT_FALSE(cells[0]->handle && cells[0]->handle->activeSelf());
    if (cells[1]->handle) {
        EXPECT_TRUE(cells[1]->handle->activeSelf());
    }
    boosters->OnCloseTargetPanelClick();
    EXPECT_FALSE(main->isShowPickUp);
    boosters->OnTargetClick();
    EXPECT_FALSE(main->isShowPickUp) << "once ever";
}

// Each row gives a state and the parts that must be visible. Before the tutorial only the plain
// item shows, even with four in stock. Later, any stock shows the badge; an empty stock shows the
// sale icon during a sale and the price otherwise.
TEST_F(BoosterTest, HintButtonLook) {
    struct Case {
        int reached;
        bool introShown;
        int stored, acorn;
        bool sale;
        bool badge, price, item, saleIcon;
    };
    const Case cases[] = {
        {2, false, 0, 0, false, false, false, true, false},  // before the level-3 hint tutorial
        {2, false, 4, 0, false, false, false, true, false},
        {5, true, 0, 0, true, false, false, true, true},
        {5, true, 0, 0, false, false, true, false, false},
        {5, true, 1, 2, false, true, false, true, false},
    };
    for (const Case& c : cases) {
        config->levelMaxReached = c.reached;
        CUtils::SetIsShowIntroHint(c.introShown);
        Prefs::numHint(c.stored);
        Prefs::AcornNumHintEarn(c.acorn);
        // Replaces the sale query with the row's value, so the look is tested without a stored
        // sale time.
        BoosterLinks::isSaleHint = [&] { return c.sale; };
        boosters->NumHintChanging();
        EXPECT_EQ(boosters->_numHintSugesst->activeSelf(), c.badge);
        EXPECT_EQ(boosters->_numGoldHintSugesst->activeSelf(), c.price);
        EXPECT_EQ(boosters->imageHintGold->activeSelf(), c.price);
        EXPECT_EQ(boosters->imageHintItem->activeSelf(), c.item);
        EXPECT_EQ(boosters->imageHintSale->activeSelf(), c.saleIcon);
        // The number is stored plus acorn stock, 1 + 2 = "3" in the last row, and it is written
        // even when the badge is hidden.
        EXPECT_EQ(boosters->_textNumHint->text, std::to_string(c.stored + c.acorn));
    }
}

// Covers four states of the stored moment: none set, unreadable text, an hour ahead and an hour
// past. Only a moment still ahead counts as a running sale.
TEST_F(BoosterTest, HintSaleReadsTheStoredEndMomentAndIgnoresABrokenOne) {
    EXPECT_FALSE(BoosterLinks::IsSaleHint());
    CUtils::SetDateTimeSaleHint("garbage");
    EXPECT_FALSE(BoosterLinks::IsSaleHint());
    CUtils::SetDateTimeSaleHint(CUtils::ConvertDateTimeToString(eng::Clock::Now() + eng::TimeSpan::FromHours(1)));
    EXPECT_TRUE(BoosterLinks::IsSaleHint());
    CUtils::SetDateTimeSaleHint(CUtils::ConvertDateTimeToString(eng::Clock::Now() - eng::TimeSpan::FromHours(1)));
    EXPECT_FALSE(BoosterLinks::IsSaleHint());
}

TEST_F(BoosterTest, RefreshShowsStockPlusAcornStockOnEveryButton) {
    Prefs::numPickUp(2);
    Prefs::AcornNumPickUpEarn(3);
    Prefs::numPowUp(0);
    Prefs::AcornNumPowUpEarn(0);
    int spins = 0;
    // The refresh also has to update the spin count, which it does through this hook, once per
    // call.
    BoosterLinks::showNumberSpins = [&] { ++spins; };
    boosters->RefreshNumberAllItem();
    // Both stocks are added, 2 + 3 = 5. A sum above zero shows the badge, and a sum of zero shows
    // the price in its place.
    EXPECT_EQ(boosters->_textNumPickUp->text, "5");
    EXPECT_TRUE(boosters->_numPickUpSugesst->activeSelf());
    EXPECT_FALSE(boosters->_numGoldPickUpSugesst->activeSelf());
    EXPECT_EQ(boosters->_textNumPowUp->text, "0");
    EXPECT_FALSE(boosters->_numPowUpSugesst->activeSelf());
    EXPECT_TRUE(boosters->_numGoldPowUpSugesst->activeSelf());
    EXPECT_TRUE(boosters->imagePowupGold->activeSelf());
    EXPECT_EQ(spins, 1);
}

TEST_F(BoosterTest, UnlockTutorialGrantsOneItemShowsTheFreeLookThenTheMessage) {
    AtLevel(49);
    LoadAndWait(CartArt());
    // Input starts locked so that the check further down can show the tutorial releasing it.
    main->lockInputUI->SetActive(true);
    boosters->InitUnlockPower();
    EXPECT_TRUE(Prefs::isShowUnlockPowUp());
    // The grant, its earn event and the free look are all in place when the call returns; the
    // message panel is checked only after 1.2 seconds.
    EXPECT_EQ(Prefs::numPowUp(), 1);
    EXPECT_EQ(Prefs::FlashEarnInLevel(), 1);
    auto earn = plat::AnalyticsRecord::Read("earn_virtual_currency");
    ASSERT_EQ(earn.size(), 1u);
    EXPECT_EQ(earn[0]["params"]["placement"], "guide");
    EXPECT_TRUE(boosters->textFreePowup->activeSelf());
    // The stock is 1, yet the count badge stays hidden because the free label stands in its place.
    EXPECT_FALSE(boosters->_numPowUpSugesst->activeSelf());
    Seconds(1.2f);
    EXPECT_TRUE(boosters->messagerPowUp->activeSelf());
    EXPECT_TRUE(boosters->imageHandlePowup->node()->activeSelf());
    EXPECT_FALSE(boosters->imageHandlePickUp->node()->activeSelf());
    // The button's canvas is on the "UI" layer while the message is up. InitLockPower must put it
    // back on "Default", or the button would stay on the tutorial's layer.
    EXPECT_EQ(boosters->canvaspowup->sortingLayerName, "UI");
    EXPECT_TRUE(main->isShowPickUp);
    EXPECT_FALSE(main->lockInputUI->activeSelf());
    EXPECT_FALSE(boosters->textmessageUnlockPowup->text.empty());

    boosters->InitLockPower();
    EXPECT_FALSE(main->isShowPickUp);
    EXPECT_FALSE(boosters->messagerPowUp->activeSelf());
    EXPECT_EQ(boosters->canvaspowup->sortingLayerName, "Default");
}

TEST_F(BoosterTest, HintFlightShowsTheLetterOnArrivalAndExtraWordFlightPulsesTheButton) {
    AtLevel(60);
    LoadAndWait(CartArt());
    Cell* cell = board->LevelCells()[3];
    cell->isShown = true;  // the board marks it before the flight
    eng::Node* fly = eng::Node::Create("EffectHint", canvasNode);
    fly->AddComponent<eng::Image>();
    auto* fx = fly->AddComponent<EffectHint>();
    fx->Init(cell);
    // A handle turns false when its node is destroyed, so it can still be asked after the flight;
    // the raw pointer could not.
    auto flyH = fly->handle();
    Seconds(0.4f);
    EXPECT_TRUE(flyH);
    Seconds(0.5f);
    EXPECT_FALSE(flyH) << "gone 0.2 s after landing";

    // The landing tells the extra-word handler (its count label shows) and pulses the button.
    eng::Node* button = eng::Node::Create("ExtraWordButton", canvasNode);
    // Gives the button a known width, so the pulse can be measured as above 100 after landing and
    // exactly 100 once it ends.
    button->SetSize({100, 100});
    main->extraWordButton = button->handle();
    auto* extra = eng::Node::Create("PlayUI", canvasNode)->AddComponent<ExtraWord>();
    extra->content = eng::Node::Create("Content", extra->node())->handle();
    CUtils::SetExtraWordCollectFirstTime(true);
    // Hidden first, so that only the landing can make it active.
    extra->content->SetActive(false);
    eng::Node* target = eng::Node::Create("Target", canvasNode);
    target->anchoredPosition = {200, -300};
    eng::Node* word = eng::Node::Create("EffectExtraWord", canvasNode);
    word->AddComponent<EffectHint>()->StartEffectExtraWord(target);
    Seconds(0.7f);
    EXPECT_FALSE(extra->content->activeSelf()) << "still flying";
    Seconds(0.2f);
    EXPECT_TRUE(extra->content->activeSelf());
    EXPECT_GT(button->size().x, 100.f);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(button->size().x, 100.f);
}

// The lamp has not played at 9.5 seconds and has played once at 10.5. The 20 seconds after hiding
// would hold two more idle spans, yet the count stays at 1.
TEST_F(BoosterTest, HintLampPlaysAfterTenIdleSeconds) {
    config->levelMaxReached = 5;
    auto* lamp = main->hintButton->GetComponent<LampHint>();
    ASSERT_NE(lamp, nullptr);
    Seconds(9.5f);
    EXPECT_EQ(lamp->plays, 0);
    Seconds(1.f);
    EXPECT_EQ(lamp->plays, 1);
    main->hintButton->SetActive(false);
    Seconds(20.f);
    EXPECT_EQ(lamp->plays, 1) << "a hidden lamp is quiet";
}

// Level-start rockets (when they fire, how many, what they spend, that the chain goes on once)
// and the rewarded letter in a cell (introduction, re-offer, payment).
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/Prefs.h"
#include "level/RewardInCell.h"
#include "level/Rockets.h"
#include "tests/lvlboost/BoosterFixture.h"

// Both components sit on the main controller's node and get their views under the shared canvas
// before the first frame runs.
class RocketsTest : public BoosterTest {
protected:
    void SetUp() override {
        BoosterTest::SetUp();
        rockets = main->node()->AddComponent<Rockets>();
        BoosterViews::BuildRockets(canvasNode, rockets);
        reward = main->node()->AddComponent<RewardInCell>();
        BoosterViews::BuildRewardInCell(canvasNode, reward);
        Frames(1);
    }
    Rockets* rockets = nullptr;
    RewardInCell* reward = nullptr;
    // Counts calls of the continuation given to CheckBuildRocket, so a test can tell a held chain
    // from one that went on, or went on twice.
    int chain = 0;
    // ResetForLevel comes first so that the call counts as a new level start; calling
    // CheckBuildRocket alone imitates a repeated board-ready.
    void Fire() {
        rockets->ResetForLevel();
        rockets->CheckBuildRocket([this] { ++chain; });
    }
};

TEST_F(RocketsTest, VolleySizeAndSpendingByStockAndHiddenLetters) {
    struct Case {
        int owned, preShown;  // rockets owned, cells shown before the volley (of 7)
        int fired, left;
    };
    // A volley is limited by stock and by three rockets: owning 5 fires 3 and keeps 2. With four
    // of seven cells shown, three are hidden: three rockets would reveal them all and none fires,
    // while two leave one letter and do fire.
    const Case cases[] = {{1, 0, 1, 0}, {5, 0, 3, 2}, {3, 4, 0, 3}, {2, 4, 2, 0}};
    for (const Case& c : cases) {
        AtLevel(60);
        // The cases share one fixture, so progress from the case before must not come back with
        // the board.
        board->ResetSavedGame();
        LoadAndWait(CartArt());
        // Removing the analytics file lets the event count below cover this case alone.
        std::filesystem::remove(plat::AnalyticsRecord::File());
        auto cells = board->LevelCells();
        for (int i = 0; i < c.preShown; ++i) cells[i]->ShowAnswer(false);
        Prefs::NumRocket(c.owned);
        chain = 0;
        Fire();
        // With nothing to fire the continuation runs inside CheckBuildRocket; with a volley it
        // waits for the flight, so the counter is still 0 here.
        if (c.fired == 0) {
            EXPECT_EQ(chain, 1) << "the chain goes on at once";
        } else {
            EXPECT_EQ(chain, 0);
        }
        Seconds(2.f);
        EXPECT_EQ(chain, 1) << "owned " << c.owned;
        // Counts the cells revealed by the volley: owning 5 with none shown before leaves 4
        // hidden, and 7 - 0 - 4 = 3.
        EXPECT_EQ(7 - c.preShown - HiddenCount(), c.fired);
        EXPECT_EQ(Prefs::NumRocket(), c.left);
        // Spending is reported once per rocket, not once per volley.
        EXPECT_EQ(Events("spend_virtual_currency"), size_t(c.fired));
        if (c.fired > 0) {
            EXPECT_EQ(rockets->textNumRocket->text, std::to_string(c.left));
        }
        EXPECT_EQ(rockets->rockets.size(), size_t(c.fired));
        Seconds(1.2f);
        EXPECT_TRUE(rockets->rockets.empty()) << "the volley's objects are removed 1 s later";
        EXPECT_FALSE(rockets->rocketPanel->activeSelf());
        // A second board-ready of the same level does not fire again.
        Prefs::NumRocket(3);
        // ResetForLevel is left out on purpose. After the first case six letters are hidden and
        // three rockets are owned, so the stock and the letters would allow a volley.
        rockets->CheckBuildRocket([this] { ++chain; });
        EXPECT_EQ(chain, 2);
        EXPECT_EQ(Prefs::NumRocket(), 3);
    }
}

TEST_F(RocketsTest, NoRocketsOnAnOlderLevelOrARestoredOne) {
    Prefs::NumRocket(3);
    AtLevel(60, false);
    LoadAndWait(CartArt());
    Fire();
    EXPECT_EQ(chain, 1);
    EXPECT_EQ(Prefs::NumRocket(), 3);

    AtLevel(60);
    // The flag is set by hand while all seven letters are still hidden, so it alone has to hold
    // the volley back. The chain still goes on, which brings the running count to 2.
    board->IsProgress = true;
    Fire();
    EXPECT_EQ(chain, 2);
    EXPECT_EQ(Prefs::NumRocket(), 3);
    EXPECT_EQ(HiddenCount(), 7);
}

TEST_F(RocketsTest, RewardedLetterIntroductionLocksTheWheelUntilClosed) {
    AtLevel(30);
    LoadAndWait(CartArt());
    Cell* cell = board->LevelCells()[2];
    reward->ShowIntroReward5S(cell);
    EXPECT_TRUE(main->isShowGuideReward);
    // The lock is raised at once, but the panel and the arrow are checked only after this wait:
    // the wheel is already held before the player sees why.
    Seconds(0.6f);
    EXPECT_TRUE(reward->objGuildeRewradInCell->activeSelf());
    EXPECT_TRUE(reward->rtArrowRewardInCell->activeSelf());
    EXPECT_EQ(reward->rtArrowRewardInCell->parent(), cell->node());
    // Either button will do here. The handles can be empty, so they are tested before use.
    bool adShown = (cell->buttonShowAdsReady && cell->buttonShowAdsReady->activeSelf()) ||
                   (cell->buttonShowDialogAdsIncell && cell->buttonShowDialogAdsIncell->activeSelf());
    EXPECT_TRUE(adShown);
    reward->objGuildeRewradInCell->GetComponent<eng::Button>()->Press();
    EXPECT_FALSE(reward->objGuildeRewradInCell->activeSelf());
    EXPECT_FALSE(main->isShowGuideReward) << "the wheel is the player's again";
}

TEST_F(RocketsTest, UnpaidVideoReoffersOnANewCellAndAPaidOneRevealsExactlyTheMarkedCell) {
    AtLevel(30);
    LoadAndWait(CartArt());
    auto cells = board->LevelCells();
    reward->ShowReward5SInCell(cells[1]);
    // There is one marked cell at a time: offering cell 5 replaces the offer on cell 1, and the
    // payment must then reveal index 5 and leave index 1 hidden.
    reward->ShowReward5SInCell(cells[5]);
    EXPECT_EQ(reward->cellHasReward.get(), cells[5]);
    Seconds(0.4f);
    reward->ShowHintRewardInCell();
    EXPECT_EQ(Shown(), "0000010");
    Frames(1);
    EXPECT_FALSE(cells[5]->buttonShowAdsReady && cells[5]->buttonShowAdsReady->activeSelf());

    // Outside the main mode nothing is offered.
    config->playMode = PlayMode::DAILY;
    reward->ResetForLevel();
    // Cell 0 is still hidden, so the mode is what refuses the offer. The payment call that follows
    // finds no marked cell and must leave the board as it was.
    reward->ShowIntroReward5S(cells[0]);
    reward->ShowHintRewardInCell();
    EXPECT_FALSE(reward->cellHasReward);
    EXPECT_FALSE(main->isShowGuideReward);
    EXPECT_EQ(Shown(), "0000010");
}

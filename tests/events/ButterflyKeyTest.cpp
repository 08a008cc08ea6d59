// The butterfly key: its levels, colour cycle, placing and restoring, the counter, collecting
// into the chest and breaking.
#include "EventScreensFixture.h"
#include "events/BTFEventController.h"
#include "foundation/MonoUtils.h"
#include "foundation/CUtilsPrefs.h"
#include "level/MainController.h"
#include "puzzle/Cell.h"
#include "puzzle/WordRegion.h"

namespace {

// Sets up a board of four cells, the controller that places the key, and the chest button the key
// flies to. The cells go into the region's list and into cells in the same order, so a cell's
// index here is also its place in the saved progress string.
class ButterflyKeyTest : public EventScreensTest {
protected:
    void SetUp() override {
        EventScreensTest::SetUp();
        eng::Node* header = eng::Node::Create("MonoUtils");
        header->AddComponent<MonoUtils>();
        scene = eng::Node::Create("GamePlay");
        btf = scene->AddComponent<BTFEventController>();
        board = eng::Node::Create("Board", scene);
        region = board->AddComponent<WordRegion>();
        for (int i = 0; i < 4; ++i) {
            auto* c = eng::Node::Create("Cell" + std::to_string(i), board)->AddComponent<Cell>();
            c->indexLineWord = {i};
            cells.push_back(c);
            region->listCell.push_back(eng::HandleOf(c));
        }
        chestButton = EventViews::BuildCollectEventButton(scene);
        Frames(2);
        chestButton->Init();
    }
    // The board's stored progress: '6' marks the key's cell.
    static std::string Saved() { return CUtils::GetDataLevelProgress(); }
    // Returns the first cell marked as holding the key, or null if there is none.
    Cell* KeyCell() const {
        for (Cell* c : cells)
            if (c->GetTypeCell() == TypeCell::BTF) return c;
        return nullptr;
    }
    eng::Node* scene = nullptr;
    eng::Node* board = nullptr;
    BTFEventController* btf = nullptr;
    CollectEventButton* chestButton = nullptr;
    WordRegion* region = nullptr;
    std::vector<Cell*> cells;
};

TEST_F(ButterflyKeyTest, KeyLevels) {
    // Of the levels tried, 15, 18 and 21 have a key, three apart. 3 is a multiple of three as well
    // but lies below the first key level.
    for (auto [level, has] : {std::pair{15, true}, {16, false}, {17, false}, {18, true}, {21, true}, {14, false}, {3, false}})
        EXPECT_EQ(btf->HasBtf(level), has) << level;
    auto* mc = eng::Node::Create("MainController")->AddComponent<MainController>();
    mc->LevelHasBee = true;
    EXPECT_FALSE(btf->HasBtf(18)) << "no key beside bees";
    // Put back so that the next check rests on the used-up flag alone.
    mc->LevelHasBee = false;
    Prefs::IsShowBTFInLevel(true);
    EXPECT_FALSE(btf->HasBtf(18)) << "the level's key is used up";
}

TEST_F(ButterflyKeyTest, ColoursCycleAndSetTheAnswersAllowed) {
    struct Want { TYPE_BUTTERFLY colour; int remain; int kind; };
    // The colour index is saved and carries over from one pass to the next, so the cases have to
    // stay in this order. The fourth shows violet wrapping round to orange.
    for (Want w : {Want{TYPE_BUTTERFLY::ORANGE_BTF, 4, 1}, Want{TYPE_BUTTERFLY::YELLOW_BTF, 3, 2},
                   Want{TYPE_BUTTERFLY::VIOLET_BTF, 2, 3}, Want{TYPE_BUTTERFLY::ORANGE_BTF, 4, 1}}) {
        // Otherwise the cell of the previous pass would still be marked and KeyCell could return
        // the old one.
        for (Cell* c : cells) c->SetTypeCell(TypeCell::NONE);
        btf->ShowKey(15, cells);
        EXPECT_EQ(btf->currentType_BTF, w.colour);
        EXPECT_EQ(Prefs::NumKeyRemain(), w.remain);
        EXPECT_EQ(Prefs::TypeBTFInLevel(), w.kind);
        ASSERT_NE(KeyCell(), nullptr);
        EXPECT_TRUE(btf->BTF_CUSTOM);
        EXPECT_EQ(btf->BTF_CUSTOM->node()->parent(), KeyCell()->node());
        // One digit for each cell: with the key in the third of the four, the text is 0060.
        std::string want(cells.size(), '0');
        for (size_t i = 0; i < cells.size(); ++i)
            if (cells[i] == KeyCell()) want[i] = '6';
        EXPECT_EQ(Saved(), want) << "each placed key is saved with the level";
    }
}

TEST_F(ButterflyKeyTest, KeyPlacedWhileAChestRunsKeepsTheChestLength) {
    // Kind 2 belongs to the chest already running. The first key is orange and would set kind 1,
    // which would turn a 420 s chest into a 300 s one.
    Prefs::TypeBTFInLevel(2);
    hub->AddEvent(RewardEventType::BUTTERFLY);
    btf->ShowKey(15, cells);
    EXPECT_EQ(Prefs::TypeBTFInLevel(), 2);
}

TEST_F(ButterflyKeyTest, NoFreeCellPlacesNoKey) {
    // A cell already shown cannot take a key, so with all four shown there is nowhere to put one.
    for (Cell* c : cells) c->isShown = true;
    btf->ShowKey(15, cells);
    EXPECT_EQ(KeyCell(), nullptr);
    EXPECT_FALSE(btf->BTF_CUSTOM);
    // Index 0 is orange, so the next key would be yellow even though this one was never seen.
    EXPECT_EQ(Prefs::TypeKeyInCell(), 0) << "the colour cycle still advanced";
}

TEST_F(ButterflyKeyTest, RestoredKeyKeepsItsColourAndCell) {
    Prefs::TypeKeyInCell(2);
    // The saved index counts from 0 and the number given to InitShow from 1: violet is saved as 2
    // and passed as 3, which is also its kind.
    btf->InitShow(Prefs::TypeKeyInCell() + 1, cells[2]);
    EXPECT_EQ(btf->currentType_BTF, TYPE_BUTTERFLY::VIOLET_BTF);
    EXPECT_TRUE(btf->IsHasBtfInLevel);
    EXPECT_EQ(KeyCell(), cells[2]);
    EXPECT_EQ(Prefs::TypeBTFInLevel(), 3);
    EXPECT_TRUE(btf->IsCanCollectKey(2));
    EXPECT_FALSE(btf->IsCanCollectKey(1));
    // The same call was true just before, so the play mode alone rules out collecting.
    config->playMode = PlayMode::DAILY;
    EXPECT_FALSE(btf->IsCanCollectKey(2));
}

TEST_F(ButterflyKeyTest, CollectedKeyFliesToTheChestAndStartsIt) {
    // Marks the intro as seen; otherwise this key would take the first-key path and give the short
    // intro chest.
    Prefs::FirstShowIntroBTFEvent(true);
    Prefs::TypeKeyInCell(0);  // next is yellow
    btf->ShowKey(18, cells);
    btf->CollectKey();
    EXPECT_EQ(Prefs::TotalKeySliver(), 1);
    // Yellow is kind 2, and the tier is one less. The tier and the key count are saved at once;
    // only the start of the chest waits for the key to arrive, and it then runs for the 420 s of
    // kind 2.
    EXPECT_EQ(Prefs::TypeBTFOpenGift(), 1);
    EXPECT_FALSE(btf->cellContainKey);
    EXPECT_FALSE(hub->IsOnEvent()) << "the chest starts when the key arrives";
    Seconds(3.f);
    EXPECT_EQ(hub->GettateCountDown(), StateCountDown::ON);
    EXPECT_EQ(hub->totalTime, 420);
    EXPECT_FALSE(btf->BTF_CUSTOM->node()->activeSelf());
}

TEST_F(ButterflyKeyTest, FirstKeyEverMakesAShortIntroChest) {
    btf->ShowKey(15, cells);
    btf->CollectKey();
    Seconds(3.f);
    EXPECT_TRUE(Prefs::FirstShowIntroBTFEvent());
    EXPECT_TRUE(Prefs::IsShowBTFInLevel());
    // Kind 0 lies outside the 1 to 3 of the three colours and goes with the intro chest.
    EXPECT_EQ(Prefs::TypeBTFInLevel(), 0);
    EXPECT_TRUE(hub->IsOnEvent());
}

TEST_F(ButterflyKeyTest, KeyCollectedWhileAChestWaitsOnlyBreaks) {
    Prefs::FirstShowIntroBTFEvent(true);
    // Violet is kind 3 and would give tier 2, so a tier that is still 0 at the end shows that the
    // key left the chest alone.
    Prefs::TypeBTFOpenGift(0);
    hub->AddEvent(RewardEventType::BUTTERFLY);
    Prefs::TypeKeyInCell(1);  // next is violet
    btf->ShowKey(21, cells);
    int left = hub->GetTimeCountDownRemain();
    btf->CollectKey();
    // One frame is enough for the effect to exist; it removes itself within the 3 s that follow.
    Frames(1);
    EXPECT_NE(board->FindDeep("BtfBreak"), nullptr) << "the key only shows its break effect";
    Seconds(3.f);
    EXPECT_EQ(board->FindDeep("BtfBreak"), nullptr) << "and the effect goes away";
    EXPECT_EQ(Prefs::TypeBTFOpenGift(), 0) << "the running chest keeps its tier";
    EXPECT_EQ(hub->GetNumReward(), 1);
    EXPECT_LT(hub->GetTimeCountDownRemain(), left) << "not restarted";
}

TEST_F(ButterflyKeyTest, NewerCounterReplacesTheRunningOne) {
    btf->ShowKey(15, cells);
    int first = 0, second = 0;
    btf->CountDownKey(4, [&] { ++first; });
    Seconds(0.3f);
    // The first count is still going after 0.3 s. Its callback is dropped and not run early, and
    // the label ends at 2, one below the 3 passed here.
    btf->CountDownKey(3, [&] { ++second; });
    Seconds(3.f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(btf->isRunning);
    EXPECT_EQ(btf->BTF_CUSTOM->textCountDown->text, "2");
}

TEST_F(ButterflyKeyTest, BrokenKeyHidesAndIsSaved) {
    btf->ShowKey(15, cells);
    // Wipes what ShowKey saved, so a full-length string afterwards has to come from breaking the
    // key.
    CUtils::SetDataLevelProgress("");
    btf->MoveBtfToPosInActive();
    Seconds(1.f);
    EXPECT_FALSE(btf->BTF_CUSTOM->node()->activeSelf());
    EXPECT_EQ(Saved().size(), cells.size()) << "the board was saved again";
}

TEST_F(ButterflyKeyTest, SecondControllerIsRemoved) {
    eng::Node* other = eng::Node::Create("Other");
    other->AddComponent<BTFEventController>();
    Frames(2);
    // Instance has to stay with the first controller, or code that goes through it would reach one
    // that is about to be removed.
    EXPECT_EQ(BTFEventController::Instance, btf);
}

}  // namespace

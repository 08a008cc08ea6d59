/*
 * Checks the butterfly garden event: its time window, the number of cocoons planned for a level,
 * and the collected count per butterfly. The controller keeps the counts in a list that is also
 * stored through CUtils, while Prefs holds the current butterfly and the level's numbers. InWindow
 * puts the clock and the level inside the event, which the counting tests need before they collect
 * anything. The last test goes through real cells and the side icon, with the board services
 * installed for its duration.
 */
#include "tests/events2/SpinFixture.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "events/ButterflyGardenController.h"
#include "events/ButterflyGardenViews.h"
#include "events/EventsBoardServices.h"
#include "events/IconEvent.h"
#include "level/MainController.h"
#include "puzzle/Cell.h"
#include "foundation/CUtilsPrefsEvents.h"

namespace {

class Garden : public SpinFixture {
protected:
    void SetUp() override {
        // The base set-up comes first because it provides the game node that the controller is
        // added to.
        SpinFixture::SetUp();
        garden = game->AddComponent<ButterfliesGardenController>();
        garden->Init();
    }
    void InWindow(int levelNumber) {
        eng::Clock::Set(*eng::DateTime::Parse("2022-12-10 12:00:00"));
        config->SetLevelMaxReached(levelNumber - 1);
        CUtils::SetTimeShowIntroButterGarden(eng::Clock::Now());
    }
    ButterfliesGardenController* garden = nullptr;
};

TEST_F(Garden, WindowNeedsLevelFifteenAndStrictDates) {
    // Both ends are excluded: the event is closed at the starting midnight and open one second
    // later, and already closed at 23:59:59 on its last day. Level 15 is the first to take part.
    const std::tuple<const char*, int, bool> cases[] = {
        {"2022-12-02 00:00:00", 20, false}, {"2022-12-02 00:00:01", 15, true}, {"2022-12-02 00:00:01", 14, false},
        {"2022-12-27 23:59:58", 20, true},  {"2022-12-27 23:59:59", 20, false},
    };
    for (auto [t, level, open] : cases) {
        eng::Clock::Set(*eng::DateTime::Parse(t));
        config->SetLevelMaxReached(level - 1);
        EXPECT_EQ(ButterfliesGardenController::IsInEventButterGarden(), open) << t << " " << level;
    }
    EXPECT_FALSE(ButterfliesGardenController::IsShowIntroButterGarden());  // default 1998
}

TEST_F(Garden, TimeLeftText) {
    config->SetLevelMaxReached(30);
    // The text shows the two largest units left before 23:59:59 on the last day. From 20:59:59 the
    // day before, that is 1d 3h; under a minute only seconds remain, and after the end the text is
    // empty.
    const std::pair<const char*, const char*> cases[] = {
        {"2022-12-26 20:59:59", "1d 3h"}, {"2022-12-27 21:29:59", "2h 30m"}, {"2022-12-27 23:58:00", "1m 59s"},
        {"2022-12-27 23:59:00", "59s"},   {"2022-12-28 00:00:00", ""},
    };
    for (auto [t, text] : cases) {
        eng::Clock::Set(*eng::DateTime::Parse(t));
        EXPECT_EQ(ButterfliesGardenController::GetTimeButterGarden(), text) << t;
    }
}

TEST_F(Garden, CocoonsForTheNextLevelNeverOverfillAButterfly) {
    InWindow(20);
    struct Case {
        int butterfly, collected, lowest, highest, need;  // need -1: unchanged (20)
    };
    // A butterfly holds at most 22 cocoons, so the draw shrinks as it fills: with 21 collected
    // only 1 fits, with 22 none.
    const Case cases[] = {
        {0, 0, 3, 4, 20}, {0, 18, 2, 4, -2}, {2, 5, 2, 3, 20}, {5, 21, 1, 1, 22}, {8, 22, 0, 0, 22},
    };
    for (const auto& c : cases) {
        // The number is drawn at random, so the bounds are checked over twelve seeds.
        for (uint64_t seed = 1; seed <= 12; ++seed) {
            eng::Random::Seed(seed);
            garden->ReloadAll();
            // The intro time, the butterfly and its count are written after ReloadAll so that it
            // cannot replace them.
            CUtils::SetTimeShowIntroButterGarden(eng::Clock::Now());
            Prefs::CurrentButterflyGarden(c.butterfly);
            garden->LstButterfliesGarden[size_t(c.butterfly)] = c.collected;
            // The stored list must match the one in memory, since the controller works with both.
            CUtils::SetLstButterfliesGarden(garden->LstButterfliesGarden);
            garden->GetNumMakeCocoon();
            int n = Prefs::NumMakeCocoon();
            EXPECT_GE(n, c.lowest) << c.butterfly;
            EXPECT_LE(n, c.highest) << c.butterfly;
            EXPECT_LE(c.collected + n, 22);
            int need = garden->GetMaxCocoon(c.butterfly);
            // A need of -2 means that it follows the draw: with 18 collected, drawing 2, 3 or 4
            // makes the butterfly need 20, 21 or 22, so no planned cocoon is left over.
            if (c.need == -2) EXPECT_EQ(need, c.collected + n >= 20 ? c.collected + n : 20);
            else EXPECT_EQ(need, c.need) << c.butterfly;
        }
    }
}

TEST_F(Garden, CountingMovesOnAtTwentyAndStopsAfterTheNinth) {
    InWindow(20);
    // Nineteen is one short of the twenty needed, so the first call to move on must change
    // nothing.
    for (int i = 0; i < 19; ++i) garden->AddLstButterfliesGarden();
    garden->SetNextButterGarden();
    EXPECT_EQ(Prefs::CurrentButterflyGarden(), 0);
    garden->AddLstButterfliesGarden();
    garden->SetNextButterGarden();
    EXPECT_EQ(Prefs::CurrentButterflyGarden(), 1);
    EXPECT_EQ(CUtils::GetLstButterfliesGarden()[0], 20);
    // Nine is one past the last index, 8, and means that the whole garden is collected. Adding
    // then leaves the ninth count at 0, and no cocoons are planned.
    Prefs::CurrentButterflyGarden(9);
    garden->AddLstButterfliesGarden();
    garden->SetNextButterGarden();
    garden->GetNumMakeCocoon();
    EXPECT_EQ(Prefs::CurrentButterflyGarden(), 9);
    EXPECT_TRUE(ButterfliesGardenController::IsCollectFullButter());
    EXPECT_EQ(Prefs::NumMakeCocoon(), 0);
    EXPECT_EQ(CUtils::GetLstButterfliesGarden()[8], 0);
}

// A cocoon cell revealed by a hint and then by its word is one cocoon, for the garden and for the
// level; the level's count slides in on the gameplay side icon. A plain cell counts nothing.
TEST_F(Garden, ARevealedCocoonCountsOnceAndShowsOnTheSideIcon) {
    InWindow(20);
    // The cells reach the garden through these services. They are installed globally, so the end
    // of the test takes them out again to keep them from the next test.
    BoardServices::Install(std::make_unique<EventsBoardServices>());
    auto* mc = eng::Node::Create("MainController")->AddComponent<MainController>();
    IconEvent* icon = ButterflyGardenViews::BuildCocoonIcon(eng::Node::Create("Header"));
    mc->iconEventLeftButterGarden = eng::HandleOf(icon);
    auto makeCell = [](TypeCell kind) {
        eng::Node* n = eng::Node::Create("Cell");
        auto* cell = n->AddComponent<Cell>();
        eng::Node* cocoon = eng::Node::Create("Cocoon", n);
        cell->cocoonImage = eng::HandleOf(cocoon->AddComponent<eng::Image>());
        // The image is attached before InitState so that the cell already has it when its kind is
        // set.
        cell->InitState(kind);
        return cell;
    };
    Cell* first = makeCell(TypeCell::BUTTER_GARDEN);
    Cell* plain = makeCell(TypeCell::NONE);
    Cell* second = makeCell(TypeCell::BUTTER_GARDEN);
    Frames(1);
    EXPECT_FALSE(icon->node()->activeSelf());
    first->ExcuteHint(false);
    // The hint above has already revealed this cell, so the answer must not count its cocoon
    // again.
    first->ShowAnswer(false);
    plain->ShowAnswer(false);
    Seconds(0.5f);
    EXPECT_EQ(Prefs::NumTakeCocoonInLevel(), 1);
    EXPECT_EQ(CUtils::GetLstButterfliesGarden()[0], 1);
    EXPECT_TRUE(icon->node()->activeSelf());
    EXPECT_EQ(icon->valueLeftText->text, "1");
    EXPECT_FALSE(first->cocoonImage->node()->activeSelf()) << "the cocoon left its cell";
    second->ShowAnswer(false);
    // The count is written at once, before another frame runs; only the icon needs time to move.
    EXPECT_EQ(Prefs::NumTakeCocoonInLevel(), 2);
    EXPECT_EQ(CUtils::GetLstButterfliesGarden()[0], 2);
    EXPECT_EQ(icon->valueLeftText->text, "2");
    Seconds(3.f);
    EXPECT_FALSE(icon->node()->activeSelf()) << "the badge slid out again";
    BoardServices::Install(nullptr);
}

}  // namespace

// The calendar driven by the pointer, as a player does: tap a day, tap a gift, swipe a month.
#include "DailyFixture.h"

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/ui/RectUtil.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/CurrencyController.h"
#include "modes/DailyChallengeDialog.h"
#include "modes/daily/DailyCalendar.h"

// Plays the daily calendar through injected pointer events instead of calling the dialog's
// handlers. The helpers turn a node's position into a screen point and step frames between press,
// move and release, so that each phase falls in a frame of its own. The single test depends on its
// order: a day is picked, a gift is claimed, then a swipe changes the month.
class CalendarScenarioTest : public DailyFixture {
protected:
    eng::Vec2 ScreenOf(eng::Node* n) { return eng::RectUtil::WorldToScreenPoint(n, n->position()); }
    void Tap(eng::Node* n) {
        eng::Vec2 p = ScreenOf(n);
        eng::Input::InjectPointerDown(p.x, p.y);
        Frames(1);
        eng::Input::InjectPointerUp(p.x, p.y);
        Frames(2);
    }
    void Drag(eng::Vec2 from, eng::Vec2 to) {
        eng::Input::InjectPointerDown(from.x, from.y);
        Frames(1);
        // Six equal moves, one frame each, end exactly on the target: a drag of 200 to the right
        // advances about 33 a frame.
        for (int i = 1; i <= 6; ++i) {
            eng::Input::InjectPointerMove(from.x + (to.x - from.x) * float(i) / 6, from.y + (to.y - from.y) * float(i) / 6);
            Frames(1);
        }
        eng::Input::InjectPointerUp(to.x, to.y);
        Frames(2);
    }
};

TEST_F(CalendarScenarioTest, APlayerPicksADayClaimsAGiftAndSwipesBack) {
    eng::Input::Reset();
    LoadStored(R"({"md":{"2025":{"3":{"moy":3,"y":2025,"dd":[
        {"dom":"2025-03-03","c":true,"ti":25},{"dom":"2025-03-05","dl":"0110","ic":1}]}}}})");
    auto* d = Open<DailyChallengeDialog>(DialogType::DailyChallenge);
    ASSERT_TRUE(d);
    Seconds(1);
    DailyChallengeDateCell* fifth = nullptr;
    for (auto& h : d->_calendar->cells)
        if (h->dateCell->activeSelf() && h->node()->activeSelf() && h->dateText->text == "5") fifth = h.get();
    ASSERT_TRUE(fifth);
    Tap(fifth->dateCell.get());
    EXPECT_EQ(daily->IndexDayClick, eng::DateTime(2025, 3, 5));
    EXPECT_TRUE(fifth->selectedFrame->activeSelf());
    EXPECT_EQ(d->playButtonText->text, "CONTINUE");

    int coins = CurrencyController::GetBalance();
    // The finished 3rd gives 25 items, past the first target of 20, so the first box pays; the
    // unfinished 5th adds nothing to the total.
    Tap(d->giftBoxAnimators[0]->node());
    Seconds(1.5f);
    EXPECT_EQ(CurrencyController::GetBalance(), coins + 100);
    EXPECT_EQ(daily->GetMonthData(2025, 3).sc, 1);

    eng::Vec2 mid = ScreenOf(d->calendarHolder.get());
    Drag(mid, {mid.x + 200, mid.y + 10});
    EXPECT_EQ(d->CurrentIndexMonth, 2) << "a swipe to the right shows the month before";
    Seconds(1);
    EXPECT_EQ(d->_calendar->monthText->text, "FEBRUARY");
}

// The daily calendar: month pages, day cells, the play button, paging and the month gifts.
#include "DailyFixture.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/CurrencyController.h"
#include "modes/DailyChallengeDialog.h"
#include "modes/daily/DailyCalendar.h"
#include "shell/HomeController.h"

using eng::DateTime;

// Opens the daily dialog over stored texts and checks its pages, day cells, play button and month
// gifts. OpenCalendar loads the text first, because loading selects today and the dialog takes its
// page from the selected day. The tests then call the dialog's handlers directly and step time
// where a slide, payout or tick animation must end before the next check. The date is the
// fixture's 14 March 2025 unless a test moves the clock, which it does before opening the dialog.
class CalendarTest : public DailyFixture {
protected:
    DailyChallengeDialog* OpenCalendar(const std::string& stored = "") {
        LoadStored(stored);
        return Open<DailyChallengeDialog>(DialogType::DailyChallenge);
    }
    // The index counts the blank leading cells too, so it is not the day number: in June 2025 day
    // 1 sits at index 6.
    static DailyChallengeDateCell* Cell(DailyChallengeDialog* d, int i) { return d->_calendar->cells[size_t(i)].get(); }
    // The cell that shows day `day` of the page.
    static DailyChallengeDateCell* Day(DailyChallengeDialog* d, int day) {
        // Blank cells hide their dateCell and cells past the month's end hide the whole node, so
        // both must be active before the text counts. A day that is not on the page gives null,
        // which the callers do not check.
        for (auto& h : d->_calendar->cells)
            if (auto* c = h.get(); c && c->node()->activeSelf() && c->dateCell->activeSelf() &&
                                   c->dateText->text == std::to_string(day))
                return c;
        return nullptr;
    }
    // An empty handle counts as not shown, so a cell without that image needs no separate check.
    static bool Shown(const eng::Handle<eng::Node>& n) { return n && n->activeSelf(); }
};

TEST_F(CalendarTest, PagingStopsAtTheFirstAndCurrentMonths) {
    eng::Clock::Set(DateTime(2025, 1, 20, 9, 0, 0));
    auto* d = OpenCalendar();
    ASSERT_TRUE(d);
    EXPECT_FALSE(d->previousButton->node()->activeSelf()) << "January 2025 is the first month";
    EXPECT_FALSE(d->nextButton->node()->activeSelf()) << "the current month is the last";

    eng::Clock::Set(DateTime(2026, 2, 3, 9, 0, 0));
    daily->IndexDayClick = DateTime(2025, 12, 10);
    d->Close();
    Seconds(1);
    // Closing moves the selection back to today, so December has to be picked again or the dialog
    // would open on February 2026.
    daily->IndexDayClick = DateTime(2025, 12, 10);
    d = Open<DailyChallengeDialog>(DialogType::DailyChallenge);
    EXPECT_EQ(d->CurrentIndexMonth, 12);
    EXPECT_TRUE(d->nextButton->interactable);
    // Paging on from month 12 must wrap to month 1 and raise the year with it.
    d->OnNextClick();
    EXPECT_EQ(d->CurrentIndexMonth, 1);
    EXPECT_EQ(d->CurrentIndexYear, 2026);
    EXPECT_FALSE(d->nextButton->interactable) << "buttons rest while the page slides";
    Seconds(1);
    EXPECT_EQ(d->_calendar->monthData.moy, 1);
    EXPECT_EQ(d->_calendar->monthText->text, "JANUARY");
    EXPECT_TRUE(d->nextButton->interactable) << "the entrance end sets the buttons";
    EXPECT_EQ(daily->IndexDayClick, DateTime(2026, 1, 1)) << "a past month selects its 1st";
}

TEST_F(CalendarTest, AMonthStartingOnSundayLeavesSixBlankCells) {
    eng::Clock::Set(DateTime(2025, 6, 18, 9, 0, 0));  // 1 June 2025 is a Sunday
    auto* d = OpenCalendar();
    ASSERT_TRUE(d);
    // Weeks start on Monday, so in this month day n sits at index n + 5: the 1st at 6, the 30th at
    // 35, and 36 is the first unused cell.
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(Cell(d, i)->dateCell->activeSelf()) << i;
    EXPECT_EQ(Cell(d, 6)->dateText->text, "1");
    EXPECT_EQ(Cell(d, 35)->dateText->text, "30");
    EXPECT_FALSE(Cell(d, 36)->node()->activeSelf()) << "past the month's end";
    EXPECT_EQ(d->_calendar->mondayText->text, "Mo");
}

TEST_F(CalendarTest, TodayPlaysFreeFutureDaysRestAndPastDaysNeedAVideo) {
    eng::Node* home = eng::Node::Create("Home");
    home->AddComponent<HomeController>();
    // The 2nd is finished, the 5th has a level string but no completion, and today, the 14th, has
    // no record. These three give the message, CONTINUE and PLAY.
    auto* d = OpenCalendar(R"({"md":{"2025":{"3":{"moy":3,"y":2025,"dd":[
        {"dom":"2025-03-02","c":true,"ti":3},{"dom":"2025-03-05","dl":"0110","ic":1}]}}}})");
    ASSERT_TRUE(d);
    EXPECT_FALSE(Day(d, 15)->button->interactable) << "tomorrow";
    EXPECT_TRUE(Day(d, 14)->button->interactable);
    EXPECT_TRUE(Shown(Day(d, 14)->selectedFrame)) << "today starts selected";
    EXPECT_FALSE(d->adsItem->activeSelf());
    EXPECT_EQ(d->playButtonText->text, "PLAY");
    EXPECT_EQ(d->dateText->text, "14");
    EXPECT_EQ(d->monthText->text, "MAR");

    Day(d, 2)->OnClick();
    EXPECT_FALSE(d->playButton->node()->activeSelf()) << "a completed day has nothing to play";
    EXPECT_TRUE(d->messageButtonText->node()->activeSelf());
    EXPECT_EQ(d->messageButtonText->text, "You have completed this puzzle!");
    EXPECT_TRUE(Shown(Day(d, 2)->tick));
    EXPECT_FALSE(Shown(Day(d, 14)->selectedFrame));

    EXPECT_TRUE(Shown(Day(d, 5)->playingImage));
    Day(d, 5)->OnClick();
    EXPECT_EQ(d->playButtonText->text, "CONTINUE");
    EXPECT_TRUE(d->adsItem->activeSelf()) << "a past unfinished day needs a video";
    EXPECT_EQ(daily->IndexDayClick, DateTime(2025, 3, 5));
    // For a locked past day the button only asks for the video: the reward type is set and the
    // dialog stays open. The day is unlocked by the OnPlayClick(true) call below.
    d->OnPlayButton();
    EXPECT_EQ(config->videoRewardType, VideoRewardType::REPLAY_DAILY) << "the video was asked for";
    EXPECT_TRUE(d->IsShowing());

    d->OnPlayClick(true);  // the settlement after the paid video
    EXPECT_TRUE(daily->GetDayData(DateTime(2025, 3, 5)).ia);
    EXPECT_EQ(config->playMode, PlayMode::DAILY);
    Seconds(1);
    d = Open<DailyChallengeDialog>(DialogType::DailyChallenge);
    ASSERT_TRUE(d);
    EXPECT_FALSE(d->adsItem->activeSelf()) << "the unlocked day plays without a video now";
    // Leaving through play keeps the picked day, unlike Close, which returns the selection to
    // today.
    EXPECT_EQ(daily->IndexDayClick, DateTime(2025, 3, 5));
}

TEST_F(CalendarTest, GiftsPayInOrderWhicheverBoxIsTapped) {
    auto* d = OpenCalendar(R"({"md":{"2025":{"3":{"moy":3,"y":2025,"dd":[
        {"dom":"2025-03-01","c":true,"ti":30},{"dom":"2025-03-03","c":true,"ti":15}]}}}})");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->currentItemText->text, "45");
    std::vector<bool> badges;
    for (auto& n : d->notis) badges.push_back(n->activeSelf());
    // The two finished days add up to 30 + 15 = 45 items, which reaches the targets 20 and 40 but
    // not 80 and 160.
    EXPECT_EQ(badges, (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(d->targetTexts[3]->text, "160");
    int coins = CurrencyController::GetBalance(), hints = Prefs::numHint();

    // The second box is tapped while nothing is claimed yet, so the first gift is paid. The claim
    // is recorded at once, but the coins are in the balance only after the time step.
    d->OnGiftClick(1);
    EXPECT_EQ(daily->GetMonthData(2025, 3).sc, 1);
    EXPECT_FALSE(d->notis[0]->activeSelf());
    Seconds(1);
    EXPECT_EQ(CurrencyController::GetBalance(), coins + 100);
    d->OnGiftClick(1);
    Seconds(1);
    EXPECT_EQ(daily->GetMonthData(2025, 3).sc, 2);
    EXPECT_EQ(CurrencyController::GetBalance(), coins + 100 + 100 + 1) << "the hint line flies one coin too";
    EXPECT_EQ(Prefs::numHint(), hints + 1);

    d->OnGiftClick(2);  // 45 items are short of 80: a preview, no payout
    Seconds(1);
    EXPECT_EQ(daily->GetMonthData(2025, 3).sc, 2);
    EXPECT_TRUE(d->previewLabel[2]->activeSelf());
    eng::PointerEventData press;
    // A press on the dialog itself dismisses the preview, which is gone once the second has
    // passed.
    d->OnPointerDown(press);
    Seconds(1);
    EXPECT_FALSE(d->previewLabel[2]->activeSelf());
}

TEST_F(CalendarTest, ItemBarPutsEachTargetOnAQuarter) {
    struct {
        int items;
        float value;
    } cases[] = {{0, 0}, {10, .125f}, {20, .25f}, {30, .375f}, {60, .625f}, {159, .996875f}, {160, 1}, {400, 1}};
    // The targets 20, 40, 80 and 160 sit at .25, .5, .75 and 1, with a straight line between
    // neighbours. 60 is halfway from 40 to 80, so .5 + .125 = .625; 159 gives .75 + 79/80 * .25 =
    // .996875. Larger counts stay at 1.
    for (auto& c : cases) EXPECT_NEAR(DailyChallengeDialog::CalculateSliderValue(c.items), c.value, 1e-5) << c.items;
}

TEST_F(CalendarTest, OnlyAWideFlatSwipePages) {
    eng::Clock::Set(DateTime(2025, 5, 10, 9, 0, 0));
    auto* d = OpenCalendar();
    ASSERT_TRUE(d);
    auto swipe = [&](float dx, float dy) {
        eng::PointerEventData e;
        e.position = {300, 600};
        d->OnBeginDrag(e);
        e.position = {300 + dx, 600 + dy};
        d->OnEndDrag(e);
    };
    // A width of 50 is still too short, while the 51 at the end of the test pages. The next swipe
    // is wide enough with 80 but moves 90 vertically, so it is not flat.
    swipe(50, 0);
    swipe(80, 90);
    EXPECT_EQ(d->CurrentIndexMonth, 5);
    swipe(-120, 10);
    EXPECT_EQ(d->CurrentIndexMonth, 5) << "no next month after the current one";
    // The refused swipe before this one started no slide, so this one pages without a wait.
    swipe(120, 10);
    EXPECT_EQ(d->CurrentIndexMonth, 4);
    swipe(120, 10);
    EXPECT_EQ(d->CurrentIndexMonth, 4) << "the buttons rest while the page slides";
    Seconds(1);
    swipe(-51, 0);
    EXPECT_EQ(d->CurrentIndexMonth, 5);
}

TEST_F(CalendarTest, AJustWonDayGrowsItsTickOnce) {
    LoadStored(R"({"md":{"2025":{"3":{"moy":3,"y":2025,"dd":[{"dom":"2025-03-14","c":true,"ti":2}]}}}})");
    // This must follow LoadStored, because Init clears the mark of the day just won.
    daily->IndexDayComplete = DateTime(2025, 3, 14);
    auto* d = Open<DailyChallengeDialog>(DialogType::DailyChallenge);
    ASSERT_TRUE(d);
    eng::Node* tick = Day(d, 14)->tick.get();
    EXPECT_FLOAT_EQ(tick->localScale.x, 0.f);
    // Opening uses up the mark, so the growing tick belongs to this one showing only.
    EXPECT_FALSE(daily->IndexDayComplete.has_value());
    Seconds(1.5f);
    EXPECT_FLOAT_EQ(tick->localScale.x, 1.f);
    // Another day is selected first, so that the return to today on closing can be seen.
    daily->IndexDayClick = DateTime(2025, 3, 2);
    d->Close();
    EXPECT_EQ(daily->IndexDayClick, DateTime(2025, 3, 14)) << "closing goes back to today";
    Seconds(1);
    d = Open<DailyChallengeDialog>(DialogType::DailyChallenge);
    EXPECT_FLOAT_EQ(Day(d, 14)->tick->localScale.x, 1.f) << "shown plain the next time";
}

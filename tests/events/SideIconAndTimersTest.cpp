// The side event icon's slides, and the item timer labels with acorn-earned items and the
// hint sale.
#include "EventScreensFixture.h"
#include "events/AcornMasterController.h"
#include "events/IconEvent.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "level/Boosters.h"
#include "level/MainController.h"

namespace {

// Checks two time-driven pieces of the event screens. The side icon is started with Show, then
// time runs and the block's x position and the callback counters tell which phase it is in:
// sliding in, staying or sliding out. The item labels are started with ShowTimeByEvent, then the
// clock is moved and their text, visibility and the booster counts behind them are read. The two
// fixtures are independent of each other.
class SideIconTest : public EventScreensTest {
protected:
    // Settings and callbacks are in place before Init. The stay is cut to one second, which the
    // waiting times in the tests are built on, and the callbacks count into the fixture.
    IconEvent* Make(bool left, bool autoHide) {
        eng::Node* screen = eng::Node::Create("Screen");
        IconEvent* icon = EventViews::BuildIconEvent(screen, left);
        icon->autoHide = autoHide;
        icon->timeShow = 1.f;
        icon->onShowDone = [this] { ++shown; };
        icon->onHideDone = [this] { ++hidden; };
        icon->Init();
        Frames(1);
        return icon;
    }
    // Each side moves its own block, so the position must be read from the one that belongs to the
    // icon's side.
    float X(IconEvent* i) const { return (i->iconPosition == IconPosition::LEFT ? i->leftBlock : i->rightBlock)->anchoredPosition.x; }
    int shown = 0, hidden = 0;
};

TEST_F(SideIconTest, ShowSlidesInStaysAndSlidesOut) {
    IconEvent* icon = Make(true, true);
    EXPECT_EQ(X(icon), -255.f);
    icon->SetValue(7);
    EXPECT_EQ(icon->GetValue(), 7);
    icon->Show();
    Seconds(0.5f);
    EXPECT_EQ(X(icon), 0.f);
    EXPECT_EQ(shown, 1);
    // The stay began before the first check, so 1.5 seconds cover the rest of that second and the
    // slide out.
    Seconds(1.5f);
    EXPECT_EQ(X(icon), -255.f);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(icon->OnShow());
    EXPECT_FALSE(icon->node()->activeSelf()) << "the left icon hides when out";
}

TEST_F(SideIconTest, SecondShowPutsItInAtOnceAndRestartsTheStay) {
    IconEvent* icon = Make(false, true);
    icon->Show();
    // A tenth of a second is still within the slide in, so the second Show has to break it off and
    // put the block in place. The done callback must still come once.
    Seconds(0.1f);
    icon->Show();
    EXPECT_EQ(X(icon), 0.f);
    EXPECT_EQ(shown, 1);
    // 0.8 seconds lie inside the new one second stay; the full second after that covers its rest
    // and the slide out.
    Seconds(0.8f);
    EXPECT_EQ(X(icon), 0.f) << "the stay restarted";
    EXPECT_EQ(hidden, 0);
    Seconds(1.f);
    EXPECT_EQ(hidden, 1);
    EXPECT_TRUE(icon->node()->activeSelf()) << "the right icon stays active out of sight";
}

TEST_F(SideIconTest, WithoutAutoHideItStaysUntilHidden) {
    IconEvent* icon = Make(true, false);
    icon->Show();
    // Three times the stay, which would have hidden an icon with autoHide.
    Seconds(3.f);
    EXPECT_EQ(X(icon), 0.f);
    icon->Show();
    EXPECT_EQ(shown, 1) << "later shows do nothing";
    icon->Hide();
    Seconds(0.5f);
    EXPECT_EQ(X(icon), -255.f);
    EXPECT_EQ(hidden, 1);
}

// The labels take the place of a booster's count while a timer runs, so the fixture builds the
// booster texts that are written again when it ends.
class ItemTimerTest : public EventScreensTest {
protected:
    void SetUp() override {
        EventScreensTest::SetUp();
        game->AddComponent<AcornMasterController>();
        // The gameplay screen's booster buttons: a refresh writes their counts.
        eng::Node* play = eng::Node::Create("MainController");
        play->AddComponent<MainController>();
        auto* boosters = play->AddComponent<Boosters>();
        hintCount = play->AddComponent<eng::Text>();
        pickCount = eng::Node::Create("PickUpCount", play)->AddComponent<eng::Text>();
        boosters->_textNumHint = eng::HandleOf(hintCount);
        boosters->_textNumPickUp = eng::HandleOf(pickCount);
        Frames(1);
        // Emptied after the first frame, so a number found later was written by a refresh and is
        // not left from the start.
        hintCount->text = pickCount->text = "";
    }
    // The kind and the text handle are set before the first frame, when the label begins to run.
    AcornMasterItemShowTime* Label(AcornItemEarn kind) {
        eng::Node* n = eng::Node::Create("TimeLabel");
        auto* l = n->AddComponent<AcornMasterItemShowTime>();
        l->acornItemEarn = kind;
        l->textTime = eng::HandleOf(n->AddComponent<eng::Text>());
        Frames(1);
        return l;
    }
    eng::Text* hintCount = nullptr;
    eng::Text* pickCount = nullptr;
};

TEST_F(ItemTimerTest, HintLabelShowsTheSaleUntilItEnds) {
    hub->StartTimeHintSale();
    auto* label = Label(AcornItemEarn::HINT);
    label->ShowTimeByEvent();
    EXPECT_TRUE(label->IsSale());
    EXPECT_EQ(label->textTime->text, "29 mins") << "the clock moved on by a frame";
    // The sale lasts 30 minutes and the label rounds down: after 20 minutes slightly less than 10
    // are left, shown as 9.
    eng::Clock::Move(eng::TimeSpan::FromMinutes(20));
    // A little over a second, so that the label's next update has surely come.
    Seconds(1.1f);
    EXPECT_EQ(label->textTime->text, "9 mins");
    // 31 minutes in all, past the end of the sale.
    eng::Clock::Move(eng::TimeSpan::FromMinutes(11));
    Seconds(1.1f);
    EXPECT_FALSE(label->IsSale());
    EXPECT_FALSE(label->node()->activeSelf());
    EXPECT_EQ(hintCount->text, std::to_string(Prefs::numHint())) << "the hint count shows again";
}

TEST_F(ItemTimerTest, PickUpLabelStaysHiddenWithoutEarnedItems) {
    auto* label = Label(AcornItemEarn::PICKUP);
    label->ShowTimeByEvent();
    EXPECT_FALSE(label->node()->activeSelf());
    EXPECT_EQ(pickCount->text, std::to_string(Prefs::numPickUp()));
}

TEST_F(ItemTimerTest, EarnedItemsLiveUpToHalfAnHour) {
    auto* ctrl = AcornMasterController::instance;
    ASSERT_NE(ctrl, nullptr);
    Prefs::AcornNumPickUpEarn(2);
    // 31 minutes lie beyond the 30 an earned item may have left, so the two earned pick-ups are
    // dropped and the label stays hidden.
    ctrl->AddTimeAcornItem(AcornItemEarn::PICKUP, 31);
    auto* label = Label(AcornItemEarn::PICKUP);
    label->ShowTimeByEvent();
    EXPECT_EQ(Prefs::AcornNumPickUpEarn(), 0) << "a moment more than 30 minutes ahead counts as expired";
    EXPECT_FALSE(label->node()->activeSelf());

    Prefs::AcornNumHintEarn(3);
    ctrl->AddTimeAcornItem(AcornItemEarn::HINT, 10);
    auto* hint = Label(AcornItemEarn::HINT);
    hint->ShowTimeByEvent();
    EXPECT_TRUE(hint->node()->activeSelf());
    EXPECT_EQ(hint->textTime->text, "9 mins");
    // The ten minutes are used up, so the update clears the earned hints together with the label.
    eng::Clock::Move(eng::TimeSpan::FromMinutes(10));
    Seconds(1.1f);
    EXPECT_EQ(Prefs::AcornNumHintEarn(), 0);
    EXPECT_FALSE(hint->node()->activeSelf());
    // Checking a kind with nothing earned must leave its count at 0.
    ctrl->CheckTimeHaveItem(AcornItemEarn::POWUP);
    EXPECT_EQ(Prefs::AcornNumPowUpEarn(), 0);
}

}  // namespace

// The half-price hint window: its stored end, the price, the time-left text and unreadable ends.
#include "EventsFixture.h"
#include "engine/ui/Text.h"
#include "events/AcornMasterController.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "level/MainController.h"

namespace {

// Checks the half-price hint window, which is kept as a stored end time in the form
// year|month|day|hour|minute|second. Tests open a sale through the hub or write an end by hand,
// set the clock, then read whether the sale runs, what a hint costs and what the label says. The
// fixture's fixed noon makes every stored end an exact string.
class HintSaleTest : public EventsTest {};

TEST_F(HintSaleTest, StartingStoresTheEndAndHalvesThePrice) {
    EXPECT_EQ(hub->GetCostHint(), 100);
    // The gameplay screen shows its item timers again (here the hint's).
    auto* mc = eng::Node::Create("MainController")->AddComponent<MainController>();
    eng::Node* label = eng::Node::Create("HintTimer", mc->node());
    mc->acornMasterItemShowTimes.push_back(eng::HandleOf(label->AddComponent<AcornMasterItemShowTime>()));
    // Hidden first, so that only StartTimeHintSale can be what makes it active.
    label->SetActive(false);
    hub->StartTimeHintSale();
    // Noon plus 30 minutes; the fields are written without leading zeros.
    EXPECT_EQ(CUtils::GetDateTimeSaleHint(), "2026|3|10|12|30|0");
    EXPECT_TRUE(label->activeSelf());
    EXPECT_TRUE(hub->IsSaleHint());
    EXPECT_EQ(hub->GetCostHint(), 50);
}

TEST_F(HintSaleTest, EndMomentStillCountsOneSecondLaterItIsOver) {
    hub->StartTimeHintSale();
    eng::Clock::Set(eng::DateTime(2026, 3, 10, 12, 30, 0));
    EXPECT_TRUE(hub->IsSaleHint());
    eng::Clock::Set(eng::DateTime(2026, 3, 10, 12, 30, 1));
    EXPECT_FALSE(hub->IsSaleHint());
    EXPECT_EQ(hub->GetCostHint(), 100);
}

TEST_F(HintSaleTest, UnreadableEndIsNoSale) {
    // In turn: nothing stored, a field too few, a field that is no number, a day that does not
    // exist, and plain text.
    for (const char* text : {"", "2026|3|10|12|30", "2026|3|x|12|30|0", "2026|2|30|12|0|0", "timeShow"}) {
        CUtils::SetDateTimeSaleHint(text);
        EXPECT_FALSE(hub->IsSaleHint()) << text;
        EXPECT_FALSE(hub->CheckTimeSaleHint(nullptr)) << text;
    }
    // Text that cannot be read converts to the current moment. An end equal to now still counts as
    // a sale, so IsSaleHint has to reject such text itself and not rely on the converted date.
    EXPECT_EQ(CollectEventManager::ConvertStringToDateTime("bad"), eng::Clock::Now());
    EXPECT_EQ(CollectEventManager::ConvertStringToDateTime(" 2026|3|10|1|2|3 "), eng::DateTime(2026, 3, 10, 1, 2, 3));
}

TEST_F(HintSaleTest, TimeLeftText) {
    using eng::TimeSpan;
    struct Case { TimeSpan left; const char* text; };
    // Only the largest unit is shown, rounded down: 1 hour 5 minutes reads "1 hour". Anything
    // under a minute still reads "1 min".
    for (Case c : {Case{TimeSpan(0, 0, 29, 59), "29 mins"}, Case{TimeSpan(0, 0, 0, 59), "1 min"},
                   Case{TimeSpan(0, 0, 1, 0), "1 min"}, Case{TimeSpan(0, 1, 5, 0), "1 hour"},
                   Case{TimeSpan(0, 3, 0, 0), "3 hours"}, Case{TimeSpan(1, 2, 0, 0), "1 day"},
                   Case{TimeSpan(2, 0, 0, 0), "2 days"}})
        EXPECT_EQ(CollectEventManager::FomatTime_2(c.left), c.text);
    hub->StartTimeHintSale();
    // One second into the sale 29:59 is left, which rounds down to 29 minutes.
    eng::Clock::Move(TimeSpan::FromSeconds(1));
    eng::Node* n = eng::Node::Create("Label");
    auto* label = n->AddComponent<eng::Text>();
    EXPECT_TRUE(hub->CheckTimeSaleHint(label));
    EXPECT_EQ(label->text, "29 mins");
}

// The game opens the sale when the last owned hint is spent, once a calendar day (the day the
// stored sale started), and never over a running sale or while hints are left.
TEST_F(HintSaleTest, SpendingTheLastHintOpensOneSaleADay) {
    struct Case {
        const char* what;
        int hints, acorn;
        const char* stored;  // the last sale's end
        bool starts;
    };
    // The day that counts is that of the start, 30 minutes before the stored end. An end at 00:10
    // on the 10th means a start at 23:40 on the 9th, so today's sale is still free; an end at 9:30
    // means a start at 9:00 today, so it is used up.
    const Case cases[] = {
        {"never a sale", 0, 0, "", true},
        {"hints left", 2, 0, "", false},
        {"timed hints left", 0, 1, "", false},
        {"a sale running", 0, 0, "2026|3|10|12|10|0", false},
        {"a sale over, started today", 0, 0, "2026|3|10|9|30|0", false},
        {"the last sale was yesterday", 0, 0, "2026|3|9|18|0|0", true},
        {"yesterday's sale ran past midnight", 0, 0, "2026|3|10|0|10|0", true},
        {"an unreadable end", 0, 0, "timeShow", true},
    };
    for (const auto& c : cases) {
        // Each case sets all three inputs again, because a case that opens a sale replaces the
        // stored end.
        Prefs::numHint(c.hints);
        Prefs::AcornNumHintEarn(c.acorn);
        CUtils::SetDateTimeSaleHint(c.stored);
        EXPECT_EQ(hub->CheckStartHintSaleOnLastHint(), c.starts) << c.what;
        // A refusal must leave the stored end as it was, since the once-a-day rule is worked out
        // from it.
        EXPECT_EQ(CUtils::GetDateTimeSaleHint(), c.starts ? std::string("2026|3|10|12|30|0") : std::string(c.stored)) << c.what;
    }
}

}  // namespace

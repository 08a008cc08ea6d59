/*
 * Sale timers, dialog choice and date parsing are checked through the session keeper on a clock
 * that the tests set by hand. A test starts the game, stores end or next-show moments as strings
 * relative to that clock, then asks the keeper whether a sale runs and reads the countdown text.
 * Stepping the engine moves the same clock, so a sale can run out within a test. The clock has to
 * be set before a relative moment is computed, because the string is fixed at that point.
 */
#include <gtest/gtest.h>

#include "tests/common/BannerSaleKit.h"

#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/CUtilsTime.h"
#include "foundation/Prefs.h"
#include "shop/IAPSaleManager.h"
#include "platform/analytics/AnalyticsRecord.h"
#include "tests/shell/ShellFixture.h"

using eng::DateTime;
using eng::TimeSpan;

class SaleTimersTest : public ShellTest {
protected:
    // Gives a moment `t` after the current clock, in the string form the setters store. The clock
    // is read at the call, so moving it afterwards shortens the time left instead of shifting the
    // end.
    static std::string In(TimeSpan t) { return CUtils::ConvertDateTimeToString(Now() + t); }
    // Stored moments keep whole seconds: put the clock on one.
    void StartOnAWholeSecond() {
        // StartGame steps a frame, so the clock is set after it. In the other order the frame
        // would leave a fraction of a second and the exact texts below would no longer match.
        StartGame();
        eng::Clock::Set(DateTime(2026, 3, 10, 12, 0, 0));
    }
};

TEST_F(SaleTimersTest, ARunningSaleRefreshesItsTextsAndAnEndedOneKeepsThem) {
    StartOnAWholeSecond();
    // The two texts split the same span differently. The short one folds the day into hours, 24 +
    // 2 = 26, and keeps the seconds; the long one keeps the day and drops the 4 seconds. Both are
    // read after CheckTimeShowSale, which refreshes them.
    CUtils::SetTimeEndPiggyBank(In(TimeSpan(1, 2, 3, 4)));
    EXPECT_TRUE(keeper->CheckTimeShowSale(DialogType::piggyBankDialog));
    EXPECT_EQ(keeper->TextTimePiggyShort(), "26:03:04");
    EXPECT_EQ(keeper->TextTimePiggy(), "LIMITED TIME : 1 day 2 hrs 3 mins");

    CUtils::SetTimeOffDoubleGoldSale(In(TimeSpan(0, 0, 0, 45)));
    EXPECT_TRUE(keeper->CheckTimeShowSale(DialogType::SaleDoubleGold));
    EXPECT_EQ(keeper->TextTimeDoubleSaleShort(), "0m 45s");
    Seconds(44.5f);  // half a second left: not running, the text stays
    EXPECT_FALSE(keeper->CheckTimeShowSale(DialogType::SaleDoubleGold));
    EXPECT_EQ(keeper->TextTimeDoubleSaleShort(), "0m 45s");
}

TEST_F(SaleTimersTest, RunningTestPerDialogType) {
    StartOnAWholeSecond();
    // Three sales get the same hour, so any difference in the answers below comes from the dialog
    // type's own conditions and not from the time left.
    CUtils::SetTimeOffSpecialSale(In(TimeSpan(0, 1, 0, 0)));
    CUtils::SetTimeEndBigestSale(In(TimeSpan(0, 1, 0, 0)));
    CUtils::SetTimeEndRemoveAdsSale(In(TimeSpan(0, 1, 0, 0)));
    EXPECT_TRUE(keeper->CheckTimeShowSale(DialogType::SaleSpecial));
    EXPECT_EQ(keeper->TextTimeSpecialSaleShort(), "1h 0m");
    EXPECT_TRUE(keeper->CheckTimeShowSale(DialogType::SaleBigest));
    EXPECT_FALSE(keeper->CheckTimeShowSale(DialogType::SaleRemoveAds));  // no interstitial today
    // With its time unchanged, the remove-ads sale now passes on this flag alone. Owning
    // remove-ads closes it again further down.
    Prefs::IsShowInterNewDay(true);
    EXPECT_TRUE(keeper->CheckTimeShowSale(DialogType::SaleRemoveAds));
    EXPECT_EQ(keeper->TextTimeRemoveAdsSaleInDialog(), "1 hr 0 mins 0 secs");
    CUtils::SetRemoveAds(true);
    EXPECT_FALSE(keeper->CheckTimeShowSale(DialogType::SaleRemoveAds));
    EXPECT_FALSE(keeper->CheckTimeShowSale(DialogType::SaleSuper));
    CUtils::SetTimeOffSpecialSale("timeShow");  // a sentinel reads as now
    EXPECT_FALSE(keeper->CheckTimeShowSale(DialogType::SaleSpecial));
}

TEST_F(SaleTimersTest, ReadinessForTheNextShowing) {
    StartOnAWholeSecond();
    EXPECT_TRUE(keeper->IsSaleReady(DialogType::SaleDoubleGold));
    // One second ahead still counts as ready and three seconds ahead does not, so the limit lies
    // between the two. The stored moment need not have passed entirely.
    CUtils::SetTimeNextShowDoubleGoldSale(In(TimeSpan(0, 0, 0, 1)));
    EXPECT_TRUE(keeper->IsSaleReady(DialogType::SaleDoubleGold));
    CUtils::SetTimeNextShowDoubleGoldSale(In(TimeSpan(0, 0, 0, 3)));
    EXPECT_FALSE(keeper->IsSaleReady(DialogType::SaleDoubleGold));
    config->IsNewUser = true;
    EXPECT_FALSE(keeper->IsSaleReady(DialogType::SaleSpecial));
    config->IsNewUser = false;

    // The store is fresh, so the interstitial flag is unset and the remove-ads sale is refused
    // before its other conditions matter.
    EXPECT_FALSE(keeper->IsSaleReady(DialogType::SaleRemoveAds));
    Prefs::IsShowInterNewDay(true);
    EXPECT_TRUE(keeper->IsSaleReady(DialogType::SaleRemoveAds));  // never shown before
    // A zero span stores the current moment. From here on the sale counts as shown before, and the
    // level reached and today's interstitial count are set for the checks that follow.
    CUtils::SetTimeNextRemoveAdsSale(In(TimeSpan()));
    config->levelMaxReached = 12;
    CUtils::SetCountInterShowInDay(2);
    EXPECT_TRUE(keeper->IsSaleReady(DialogType::SaleRemoveAds));
    // One level below the 12 that passed above is enough to refuse, with everything else left as
    // it was.
    config->levelMaxReached = 11;
    EXPECT_FALSE(keeper->IsSaleReady(DialogType::SaleRemoveAds));
    config->levelMaxReached = 12;
    // SetUp leaves the instance null, so the checks above ran without an ads controller. This one
    // exists only to carry the session flag, and TearDown puts the pointer back to null.
    AdsController ads;
    AdsController::instance = &ads;
    ads.removeAdsDialogShowedInThisSession = true;
    EXPECT_FALSE(keeper->IsSaleReady(DialogType::SaleRemoveAds));
    // The plain shop has none of these gates: it is ready in the very state that refuses the
    // remove-ads sale.
    EXPECT_TRUE(keeper->IsSaleReady(DialogType::Shop));
}

TEST_F(SaleTimersTest, OutOfHintsPrefersTheSpecialSaleThenStoreSalesThenTheShop) {
    StartOnAWholeSecond();
    eng::Node::Create("Sales")->AddComponent<IAPSaleManager>();
    CUtils::SetTimeOffDoubleGoldSale(In(TimeSpan(0, 1, 0, 0)));  // a repeating store sale runs

    // Both sales run now, so the dialog that opens shows the priority: the special sale comes
    // before the store sale.
    CUtils::SetTimeOffSpecialSale(In(TimeSpan(0, 1, 0, 0)));
    keeper->CheckShowSaleHint();
    EXPECT_TRUE(Showing(DialogType::SaleSpecial));
    // Exactly one view is recorded, and its promotion names the place the player came from, not
    // the sale.
    auto views = plat::AnalyticsRecord::Read("view_item");
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0]["params"]["promotion"], "out_of_hint");

    CUtils::SetTimeOffSpecialSale("");
    keeper->CheckShowSaleHint();
    EXPECT_TRUE(Showing(DialogType::SaleDialog));

    CUtils::SetTimeOffDoubleGoldSale("");
    keeper->CheckShowSaleHint();
    EXPECT_TRUE(Showing(DialogType::Shop));
    EXPECT_EQ(analytics->SalePlacementIAP, "out_of_hint");
    Seconds(0.7f);  // the plain shop of this fixture has no pro pack to bring forward: nothing breaks
    EXPECT_TRUE(Showing(DialogType::Shop));
}

TEST_F(SaleTimersTest, BlackFridayWindowBothEndsAndTheLevelGate) {
    StartOnAWholeSecond();
    // One row holds a moment, the highest level reached and whether the sale should be open then.
    struct Case {
        DateTime now;
        int levelMax;
        bool open;
    };
    // The first four rows sit one second apart around each end: the first second of 25 November is
    // inside and the first second of 8 December is outside. The last two share a moment within the
    // window and differ only in level, 7 against 8.
    const Case cases[] = {{DateTime(2025, 11, 24, 23, 59, 59), 20, false}, {DateTime(2025, 11, 25, 0, 0, 0), 20, true},
                          {DateTime(2025, 12, 7, 23, 59, 59), 20, true},   {DateTime(2025, 12, 8, 0, 0, 0), 20, false},
                          {DateTime(2025, 12, 1, 12, 0, 0), 7, false},     {DateTime(2025, 12, 1, 12, 0, 0), 8, true}};
    for (const auto& c : cases) {
        eng::Clock::Set(c.now);
        config->levelMaxReached = c.levelMax;
        EXPECT_EQ(keeper->CheckCanShowBlackFridaySale(), c.open) << c.now.ToString() << " " << c.levelMax;
        // The general check has to agree with the dedicated one in each row, since both answer for
        // the same window.
        EXPECT_EQ(keeper->CheckTimeShowSale(DialogType::BlackFridaySale), c.open);
    }
    // The countdown runs to 23:59:59, the last open second. From 21:58:00 that is 2 h 1 min 59 s,
    // and the seconds are cut, giving "2h 1m" rather than "2h 2m".
    eng::Clock::Set(DateTime(2025, 12, 7, 21, 58, 0));
    EXPECT_EQ(DialogControllerNew::GetBlackFridaySaleTimeRemaining(), "2h 1m");
    eng::Clock::Set(DateTime(2025, 12, 8, 0, 0, 0));
    EXPECT_EQ(DialogControllerNew::GetBlackFridaySaleTimeRemaining(), "");
}

TEST_F(SaleTimersTest, SpecialSaleFromTheBannerWindow) {
    StartOnAWholeSecond();
    EXPECT_FALSE(keeper->IsHasSpecialEvent());  // no banner configuration
    BannerSaleConfig banner;
    // The spaces around the start date are deliberate: the parser has to tolerate them, or the
    // positive checks below would fail.
    banner.timeStart = " 2026-3-9-0-0-0 ";
    banner.timeEnd = "2026-3-11-0-0-0";
    banner.typeEvent = "special";
    testkit::HoldBanner(banner, false);
    EXPECT_FALSE(keeper->IsHasSpecialEvent());  // images not downloaded
    testkit::HoldBanner(banner, true);
    EXPECT_TRUE(keeper->IsHasSpecialEvent());
    EXPECT_TRUE(keeper->IsSpecialX3());

    // A missing field, a letter in place of a number and a month of 13 each make the date
    // unusable. The event then counts as not running, even though the end date is still good.
    for (const char* bad : {"2026-3-9-0-0", "2026-3-x-0-0-0", "2026-13-9-0-0-0", ""}) {
        BannerSaleConfig b = banner;
        b.timeStart = bad;
        EXPECT_FALSE(keeper->SpeicalEventOnTime(b)) << bad;
    }
    BannerSaleConfig later = banner;
    later.timeStart = "2026-3-10-12-0-0";  // exactly now: not yet
    EXPECT_FALSE(keeper->SpeicalEventOnTime(later));

    int raised = 0;
    // The subscription is tied to the keeper's lifetime, and the handler counts into a local of
    // this test.
    DialogControllerNew::OnShowDialogSale.Subscribe(keeper->lifetime(), [&] { ++raised; });
    keeper->ShowDialogSaleSpecial();
    EXPECT_TRUE(Showing(DialogType::SaleSpecial));
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(keeper->CheckTimeShowSale(DialogType::SaleSpecial));
    // The time left comes from the banner's end: noon on the 10th to midnight at the start of the
    // 11th is 12 hours.
    EXPECT_EQ(keeper->TextTimeSpecialSaleShort(), "12h 0m");
}

TEST_F(SaleTimersTest, RemoteDatesAndTheRemoveAdsMoment) {
    // The remote form puts the day first, so 5/11 becomes month 11, day 5. The flag picks the edge
    // of the day: false gives its last second, for an end, and true its first, for a start.
    EXPECT_EQ(DialogControllerNew::ConvertDateTimeRemote("5/11/2025", false), "2025|11|5|23|59|59");
    EXPECT_EQ(DialogControllerNew::ConvertDateTimeRemote(" 5/11/2025 ", true), "2025|11|5|0|0|0");
    // Two parts instead of three, or a part that is not a number, give an empty result rather than
    // a guessed date.
    EXPECT_EQ(DialogControllerNew::ConvertDateTimeRemote("5/11", true), "");
    EXPECT_EQ(DialogControllerNew::ConvertDateTimeRemote("a/11/2025", true), "");
    StartOnAWholeSecond();
    EXPECT_TRUE(keeper->CheckTimeShowRemoveAds());  // the sentinel reads as now
    CUtils::SetDateTimeRemoveAdsShow(In(TimeSpan(0, 2, 0, 0)));
    EXPECT_FALSE(keeper->CheckTimeShowRemoveAds());
    EXPECT_FALSE(keeper->HasShowVipDialog());
    EXPECT_FALSE(keeper->HasShowVipReSub());
}

TEST_F(SaleTimersTest, UpdatePromptStaysUpAndLinksTheStorePage) {
    StartOnAWholeSecond();
    eng::WebConfig::Set("store", "https://store.example");
    std::string opened;
    // The hook is static and its lambda refers to the local `opened`, so it is cleared at the end
    // of the test before a later one could call into a dead variable.
    DialogControllerNew::openURL = [&](const std::string& url) { opened = url; };
    auto* prompt = eng::Node::Create("UpdateGame", game);
    // The panel must be the first child, because the opening animation is checked on child 0. The
    // prompt itself starts hidden, so being active later proves that the keeper showed it.
    eng::Node::Create("Panel", prompt);
    prompt->SetActive(false);
    keeper->updateGameDialog = prompt->handle();
    keeper->ShowDialogUpdateGame();
    EXPECT_TRUE(prompt->activeSelf());
    EXPECT_TRUE(keeper->UpdateDialogShow());
    // Half a second is enough for the panel to reach full scale, and the prompt is still up
    // afterwards.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(prompt->GetChild(0)->localScale.x, 1.f);
    keeper->UpdateGame();
    // The address is the configured store base followed by the page path and the app id.
    EXPECT_EQ(opened, "https://store.example/store/apps/details?id=com.korvana.quillfen");
    DialogControllerNew::openURL = nullptr;
}

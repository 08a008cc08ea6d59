// The gameplay header and buttons: spin count and the free spin of the day, booster buttons and
// their notice numbers, the piggy icon by level, and the trivia slots.
#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/ui/Selectable.h"
#include "events/PiggyBankDialog.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/Prefs.h"
#include "tests/level/LevelFixture.h"

// Checks the gameplay header in two ways. The first test calls static helpers of the controller
// with plain numbers and needs no scene. The others use the level fixture, hang the header objects
// they need on the controller, set the saved state and then call the controller's own check or
// refresh method, reading the result from node visibility or text. Saved values drive the outcome,
// so each case has to write them before the call.
TEST(HeaderMath, SpinCountsBoosterNoticesAndTriviaSlots) {
    EXPECT_EQ(MainController::SpinCountText(0), "0");
    EXPECT_EQ(MainController::SpinCountText(9), "9");
    EXPECT_EQ(MainController::SpinCountText(10), "9+");
    EXPECT_EQ(MainController::SpinCountText(250), "9+");
    // Level 20 with levelMaxReached 19.
    EXPECT_EQ(MainController::LevelsBeforeUnlock(true, 19), 10);
    // Both results agree with the levels at which the booster buttons appear further down: 29 - 19
    // = 10 for the first booster and 49 - 19 = 30 for the second.
    EXPECT_EQ(MainController::LevelsBeforeUnlock(false, 19), 30);
    // Three questions in a panel 400 wide.
    auto xs = MainController::TriviaSlotX(400, 3);
    // An assert rather than an expect, since the lines below index into the result.
    ASSERT_EQ(xs.size(), 3u);
    EXPECT_FLOAT_EQ(xs[0], 65.5f);
    // Neighbouring slots lie 93 apart: 65.5 + 93 = 158.5, and 158.5 + 93 = 251.5.
    EXPECT_FLOAT_EQ(xs[1], 158.5f);
    EXPECT_FLOAT_EQ(xs[2], 251.5f);
}

class HeaderTest : public LevelTest {};

TEST_F(HeaderTest, TheFreeSpinComesOncePerDayAndOnlyWithNoSpinsLeft) {
    // The clock is pinned because the free spin depends on the calendar day.
    eng::Clock::Set(eng::DateTime(2026, 3, 10, 9, 0, 0));
    Prefs::NumLuckySpin(0);
    EXPECT_TRUE(main->CheckClaimFreeToDay());
    EXPECT_EQ(Prefs::NumLuckySpin(), 1);
    Prefs::NumLuckySpin(0);
    eng::Clock::Set(eng::DateTime(2026, 3, 10, 23, 0, 0));
    EXPECT_FALSE(main->CheckClaimFreeToDay()) << "the same day";
    EXPECT_EQ(Prefs::NumLuckySpin(), 0);
    eng::Clock::Set(eng::DateTime(2026, 3, 11, 8, 0, 0));
    // A new day with spins in hand: the check refuses and still counts the day as used, so the
    // call after the spins are set to zero is refused as well.
    Prefs::NumLuckySpin(2);
    EXPECT_FALSE(main->CheckClaimFreeToDay()) << "spins in hand use the day up";
    Prefs::NumLuckySpin(0);
    EXPECT_FALSE(main->CheckClaimFreeToDay());
    eng::Clock::Reset();
}

TEST_F(HeaderTest, TheSpinBadgeShowsTheCountAndHidesAtZero) {
    // The label sits inside the badge because it is the label's parent that gets hidden, not the
    // label itself.
    eng::Node* badge = UiKit::Box("Badge", main->lockInputUI->parent(), {40, 40});
    main->textNumSpin = eng::HandleOf(UiKit::Label("Count", badge, "", 20, {40, 40}));
    // At zero the text is still written and the badge alone goes away. Twelve covers the capped
    // form.
    for (auto [spins, text, shown] : {std::tuple{0, "0", false}, {9, "9", true}, {12, "9+", true}}) {
        Prefs::NumLuckySpin(spins);
        main->ShowNumberSpins();
        EXPECT_EQ(main->textNumSpin->text, text);
        EXPECT_EQ(badge->activeSelf(), shown) << spins;
    }
}

TEST_F(HeaderTest, BoosterButtonsFollowTheUnlockedLevel) {
    eng::Node* parent = main->lockInputUI->parent();
    main->buttonPickUp = UiKit::Box("PickUp", parent, {10, 10})->handle();
    main->buttonPowUp = UiKit::Box("PowUp", parent, {10, 10})->handle();
    // Each threshold is tested on both sides: 28 and 29 for the first booster, 48 and 49 for the
    // second.
    for (auto [levelMax, pick, pow] : {std::tuple{28, false, false}, {29, true, false}, {48, true, false}, {49, true, true}}) {
        config->levelMaxReached = levelMax;
        main->InitToastLock();
        EXPECT_EQ(main->buttonPickUp->activeSelf(), pick) << levelMax;
        EXPECT_EQ(main->buttonPowUp->activeSelf(), pow) << levelMax;
    }
}

TEST_F(HeaderTest, ThePiggyIconHidesOnFiveLevelsOfEveryTenAndTheRemoveAdsButtonStaysHidden) {
    eng::Node* parent = main->lockInputUI->parent();
    auto* removeAds = UiKit::MakeButton("RemoveAds", parent, "", {10, 10}, {}, eng::Color::White());
    main->removeAdsButton = eng::HandleOf(removeAds);
    eng::Node* iconNode = UiKit::Box("IconPiggyBank", parent, {10, 10});
    main->iconPiggyBank = eng::HandleOf(iconNode->AddComponent<IconPiggyBank>());
    // With this flag set the remove-ads button could show, so its absence in the loop is down to
    // the running piggy bank, even on levels where the icon is hidden.
    Prefs::IsShowFirstInter(true);
    CUtils::SetOpenEventPiggyBank(true);
    // The cases sit on the edges of the pattern: 50 is the last hidden level, 51 the first shown
    // one, and 56 is hidden again.
    for (auto [level, icon] : {std::tuple{46, false}, {50, false}, {51, true}, {56, false}}) {
        AtLevel(level - 1);
        StartScene(0.f);
        main->CheckShowIconPiggyBankAndRemoveAds();
        EXPECT_EQ(iconNode->activeSelf(), icon) << level;
        EXPECT_FALSE(removeAds->node()->activeSelf()) << level;
    }
    // Without the piggy bank running the remove-ads button shows once an interstitial has closed.
    CUtils::SetIsBuyedPiggyBankEvent(true);
    main->CheckShowIconPiggyBankAndRemoveAds();
    EXPECT_FALSE(iconNode->activeSelf());
    EXPECT_TRUE(removeAds->node()->activeSelf());
    // The button depends on this flag too: once it is cleared, the next check takes the button
    // down.
    Prefs::IsShowFirstInter(false);
    main->CheckShowBtnRemoveAds(false);
    EXPECT_FALSE(removeAds->node()->activeSelf());
}

/*
 * Checks the lucky wheel in two layers: the rules that work on stored state alone, and the dialog
 * that uses them. A click spends a spin, draws a segment and credits the prize at once; the
 * turning wheel only shows the result, and the upgrade appears once it has stopped. Because of
 * that order, balances are compared right after the click and flags after several seconds of
 * running time. Prefs holds the spin counts and the flags for the day, so tests write them before
 * opening the dialog or refresh its labels afterwards.
 */
#include "tests/events2/SpinFixture.h"

#include <array>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/CurrencyController.h"

namespace {

// --- Rules on stored state ---

TEST(LuckySpinRules, DrawFollowsTheWeightTable) {
    // The fixed seed makes the counts the same on each run.
    eng::Random::Seed(11);
    std::array<int, 8> counts{};
    const int n = 70000;
    for (int i = 0; i < n; ++i) ++counts[size_t(LuckySpinDialog::RandomResult())];
    // Expected share per segment, in seventieths: 20 % each for 2, 4, 5, 6; 4/70 for 1, 3, 7; 2/70 for 0.
    const std::array<double, 8> seventieths{2, 4, 14, 4, 14, 14, 14, 4};
    // With 70000 draws each seventieth is worth 1000, so segment 0 should come up about 2000 times
    // and segment 2 about 14000 times; the tolerance is 420 draws either way.
    for (size_t s = 0; s < 8; ++s) EXPECT_NEAR(counts[s], n * seventieths[s] / 70, n * 0.006) << "segment " << s;
}

class Flags : public SpinFixture {};

TEST_F(Flags, StoredFlagsReadWriteAndRepair) {
    struct Case {
        const char* stored;
        int set;            // segment flagged, -1 none
        const char* after;  // stored text after reading segment 0 and the optional write
        bool upgraded0;
    };
    const Case cases[] = {
        {"0-0-0-0-0-0-0-0", 3, "0-0-0-1-0-0-0-0", false},
        {"1-0-0-0-0-0-0-0", -1, "1-0-0-0-0-0-0-0", true},
        {" 1-0-0-0-0-0-0-1 ", 7, "1-0-0-0-0-0-0-1", true},  // trimmed on read
        {"0-1", -1, "0-0-0-0-0-0-0-0", false},                  // two parts: no flags, rewritten
        {"garbage", 2, "0-0-1-0-0-0-0-0", false},
    };
    for (const auto& c : cases) {
        Prefs::DataWheelSpin(c.stored);
        // This read also repairs the stored text, so it has to come before the write and the final
        // comparison. Text without eight parts is replaced by a clear set of flags, which is why
        // "garbage" followed by a write to segment 2 ends with just that flag set.
        EXPECT_EQ(LuckySpinDialog::IsBonusUpgrade(0), c.upgraded0) << c.stored;
        if (c.set >= 0) LuckySpinDialog::SetFirstDayClaimDone(c.set);
        EXPECT_EQ(Prefs::DataWheelSpin(), c.after) << c.stored;
    }
}

TEST_F(Flags, SpecialSpinLandsOnTheJackpotWithinThreeSpinsOnce) {
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        eng::Random::Seed(seed);
        Prefs::NumSpinSpecial(3);
        int landedAt = -1;
        // The drawn segment handed in is 6, so a 0 can only come from the special rule. It may
        // strike on the first, second or third spin, and forty seeds are tried because the moment
        // varies.
        for (int spin = 0; spin < 3 && landedAt < 0; ++spin)
            if (LuckySpinDialog::ApplySpecialSpin(6) == 0) landedAt = spin;
        ASSERT_GE(landedAt, 0) << seed;
        // Once used, the counter rests at -1 and later draws pass through unchanged; -5 also
        // leaves them alone and is not counted down.
        EXPECT_EQ(Prefs::NumSpinSpecial(), -1);
        EXPECT_EQ(LuckySpinDialog::ApplySpecialSpin(6), 6);  // never again
    }
    Prefs::NumSpinSpecial(-5);  // not started
    EXPECT_EQ(LuckySpinDialog::ApplySpecialSpin(4), 4);
    EXPECT_EQ(Prefs::NumSpinSpecial(), -5);
}

// --- The dialog ---

class Wheel : public SpinFixture {};

// Seeds the shared generator so that the next draw lands on `segment`.
void SeedFor(int segment) {
    // Tries seeds from 1 upwards. A hit is seeded again because the trial draw has already used up
    // the value wanted. The segment must be from 0 to 7, otherwise the loop does not end, and
    // nothing else may draw between this call and the spin.
    for (uint64_t seed = 1;; ++seed) {
        eng::Random::Seed(seed);
        if (LuckySpinDialog::RandomResult() == segment) {
            eng::Random::Seed(seed);
            return;
        }
    }
}

TEST_F(Wheel, FirstJackpotOfTheDayPaysBaseThenUpgradesForTheRestOfTheDay) {
    Prefs::NumLuckySpin(1);
    Prefs::NumSpinSpecial(1);  // the next spin lands on segment 0
    int coins = CurrencyController::GetBalance();
    int raised = 0;
    LuckySpinDialog::OnNumSpinChange.Subscribe([&] { ++raised; });
    auto* d = OpenWheel();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->textBouns[0]->text, "200");
    EXPECT_TRUE(d->blockSpin->activeSelf());
    EXPECT_EQ(d->buttonSpinText->text, "1");

    d->ClickSpinLucky(false);
    EXPECT_EQ(CurrencyController::GetBalance(), coins + 200);  // credited before the wheel turns
    EXPECT_EQ(Prefs::NumLuckySpin(), 0);
    EXPECT_EQ(d->lastResuilt, 0);
    EXPECT_TRUE(d->IsRotating());
    ASSERT_FALSE(d->closeButtons.empty());
    EXPECT_FALSE(d->closeButtons[0]->interactable);
    EXPECT_FALSE(d->buttonSpin->interactable);
    EXPECT_EQ(raised, 1);
    // Ten seconds cover the turn and the upgrade effect, which must be hidden again by then.
    Seconds(10);
    EXPECT_FALSE(d->IsRotating());
    EXPECT_TRUE(d->closeButtons[0]->interactable);
    EXPECT_TRUE(LuckySpinDialog::IsBonusUpgrade(0));
    EXPECT_EQ(d->textBouns[0]->text, "250");
    EXPECT_TRUE(d->listBonusObjectUpgrade[0]->activeSelf());
    EXPECT_FALSE(d->listBonusObject[0]->activeSelf());
    EXPECT_FALSE(d->effectUpgrade->activeSelf());
    // No spins left: the buy state with both VIP spins.
    EXPECT_TRUE(d->blockBuySpin->activeSelf());
    EXPECT_FALSE(d->blockSpin->activeSelf());
    EXPECT_TRUE(d->spinVipButton->node()->activeSelf());
    EXPECT_EQ(d->numSpinVipText->text, "2");
    EXPECT_EQ(Prefs::usedSpin(), 1);
    EXPECT_EQ(Prefs::NumSpinAchievement(), 1);

    Prefs::NumLuckySpin(1);
    Prefs::NumSpinSpecial(1);
    // Prefs was changed behind the open dialog, so its labels and buttons have to be refreshed
    // before the click.
    d->UpLabelSpin(false);
    d->ClickSpinLucky(false);
    // The first win paid the base 200; with the flag now set the same segment pays 250, so the
    // total gain is 450.
    EXPECT_EQ(CurrencyController::GetBalance(), coins + 200 + 250);
    Seconds(10);
}

TEST_F(Wheel, HintSegmentIsFlaggedWithoutAnUpgradeAndItemsAreCredited) {
    struct Case {
        int segment;
        std::function<int()> held;
        int gain;
    };
    const Case cases[] = {
        {3, [] { return Prefs::numHint(); }, 1},
        {2, [] { return CurrencyController::GetBee(); }, 10},
        {5, [] { return Prefs::NumRocket(); }, 10},
    };
    for (const auto& c : cases) {
        // Clears the flags of the previous case so that each segment starts without its upgrade.
        Prefs::DataWheelSpin(LuckySpinDialog::NO_FLAGS);
        Prefs::NumLuckySpin(1);
        auto* d = OpenWheel();
        int before = c.held(), coins = CurrencyController::GetBalance();
        // Seeded after the dialog has opened and right before the click, so that opening it cannot
        // use up the prepared draw.
        SeedFor(c.segment);
        d->ClickSpinLucky(false);
        EXPECT_EQ(c.held(), before + c.gain) << c.segment;
        // An item segment must leave the coins alone.
        EXPECT_EQ(CurrencyController::GetBalance(), coins) << c.segment;
        Seconds(5);
        bool sawEffect = false;
        // The effect shows only briefly, so it is looked for on every frame instead of once at the
        // end.
        for (int f = 0; f < 400; ++f) {
            Frames(1);
            sawEffect |= d->effectUpgrade->activeSelf();
        }
        EXPECT_TRUE(LuckySpinDialog::IsBonusUpgrade(c.segment)) << c.segment;
        // Segment 3 is flagged like the others but has no upgraded prize, so no effect may play
        // for it.
        EXPECT_EQ(sawEffect, c.segment != 3) << c.segment;
        d->node()->Destroy();
        Frames(1);
    }
}

TEST_F(Wheel, NoSpinsHeldDoesNothing) {
    Prefs::NumLuckySpin(0);
    int coins = CurrencyController::GetBalance();
    auto* d = OpenWheel();
    d->ClickSpinLucky(false);
    EXPECT_FALSE(d->IsRotating());
    EXPECT_EQ(CurrencyController::GetBalance(), coins);
    EXPECT_EQ(Prefs::NumLuckySpin(), 0);
}

TEST_F(Wheel, VipSpinsCountDownToMidnightThenReturn) {
    Prefs::NumLuckySpin(0);
    // NumSpinVip counts the VIP spins already used, out of two a day: 1 used shows "1" left, and 2
    // used switches the button off.
    Prefs::NumSpinVip(1);
    auto* d = OpenWheel();
    EXPECT_EQ(d->numSpinVipText->text, "1");
    Prefs::NumSpinVip(2);
    eng::Clock::Set(*eng::DateTime::Parse("2026-03-10 18:47:51"));  // frames move a set clock
    d->UpLabelSpin(false);
    EXPECT_FALSE(d->spinVipButton->node()->activeSelf());
    EXPECT_TRUE(d->spinVipButtonOff->activeSelf());
    // From 18:47:51 to midnight is 5 h 12 min 9 s.
    EXPECT_EQ(d->timerSpinVip->text, "05:12:09");
    d->SpinVip();  // used up
    EXPECT_EQ(Prefs::NumLuckySpin(), 0);
    EXPECT_FALSE(d->IsRotating());

    // Moving on by 5 h 13 min passes midnight by less than a minute. The dialog stays open, so it
    // has to notice the new day itself within the next second and a half.
    eng::Clock::Move(eng::TimeSpan::FromHours(5) + eng::TimeSpan::FromMinutes(13));
    Seconds(1.5f);
    EXPECT_EQ(Prefs::NumSpinVip(), 0);
    EXPECT_TRUE(Prefs::IsResetSpinVip());
    EXPECT_TRUE(d->spinVipButton->node()->activeSelf());
    EXPECT_EQ(d->numSpinVipText->text, "2");
    // The countdown now aims at the following midnight, almost a full day ahead.
    EXPECT_GT(d->EndDate(), eng::Clock::Now() + eng::TimeSpan::FromHours(23));
}

TEST_F(Wheel, VipSpinSpendsTheSpinItGrants) {
    Prefs::NumLuckySpin(0);
    auto* d = OpenWheel();
    d->SpinVip();
    EXPECT_EQ(Prefs::NumSpinVip(), 1);
    // The granted spin is spent by the same press, so the count is 0 again.
    EXPECT_EQ(Prefs::NumLuckySpin(), 0);
    EXPECT_TRUE(d->IsRotating());
    EXPECT_EQ(d->numSpinVipText->text, "1");
    Seconds(10);
}

TEST_F(Wheel, BoughtPacksTurnIntoTenFreeSpins) {
    const std::pair<int, bool> shows[] = {{0, false}, {1, false}, {2, true}, {3, true}};
    for (auto [packs, bonus] : shows) {
        Prefs::NumBuyedSpin(packs);
        Prefs::NumLuckySpin(0);
        auto* d = OpenWheel();
        EXPECT_EQ(d->blockBonus->activeSelf(), bonus) << packs;
        if (bonus) {
            EXPECT_EQ(d->numSpinSaleText->text, "x10");
            d->OnClaimBonusSpinFree();
            // Two packs are exchanged for ten spins, so 3 packs leave 1 over.
            EXPECT_EQ(Prefs::NumBuyedSpin(), packs - 2);
            EXPECT_EQ(Prefs::NumLuckySpin(), 10);
            EXPECT_FALSE(d->btnClaimFree->interactable);
            EXPECT_TRUE(d->blockSpin->activeSelf());
        }
        d->node()->Destroy();
        Frames(1);
    }
}

TEST_F(Wheel, QuitFlagsOnlyASpinMadeInThisDialog) {
    Prefs::NumLuckySpin(1);
    auto* d = OpenWheel();
    // No spin has been made yet, so quitting must not flag a segment.
    eng::Engine::Instance().SendQuit();
    EXPECT_EQ(Prefs::DataWheelSpin(), LuckySpinDialog::NO_FLAGS);
    SeedFor(6);
    d->ClickSpinLucky(false);
    // No frame has run since the click, so the wheel has not stopped; the upgrade must be stored
    // all the same.
    eng::Engine::Instance().SendQuit();
    EXPECT_TRUE(LuckySpinDialog::IsBonusUpgrade(6));
}

TEST_F(Wheel, RewardedVideoSpinIsFreeAndStartsAtOnce) {
    Prefs::NumLuckySpin(0);
    auto* d = OpenWheel();
    d->VideoRewarded();
    EXPECT_EQ(d->videoRewarded, 1);
    // The video grants one spin and uses it straight away, so none is left in stock.
    EXPECT_EQ(Prefs::NumLuckySpin(), 0);
    EXPECT_TRUE(d->IsRotating());
    Seconds(10);
}

}  // namespace

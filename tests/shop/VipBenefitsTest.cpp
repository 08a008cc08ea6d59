/*
 * Covers what a VIP player receives: the daily coins, the overview of benefits and the choice of
 * music. The daily reward passes through two records, the purchaser's list of collected days and a
 * due flag in DialogControllerNew. Claiming pays at the tap, marks the day and closes the dialog
 * when the coins land. The variant reached by video pays the same amount but leaves the due flag
 * as it was.
 */
#include <gtest/gtest.h>

#include "foundation/CUtilsPrefs.h"
#include "foundation/CurrencyController.h"
#include "foundation/MyButton.h"
#include "foundation/Music.h"
#include "foundation/Prefs.h"
#include "shop/VipBenefits.h"
#include "shop/VipMusicDialog.h"
#include "shop/VipRewardReClaimDialog.h"
#include "ShopSceneFixture.h"

namespace {

class VipBenefitsTest : public ShopSceneFixture {};

TEST_F(VipBenefitsTest, DailyRewardPaysFiveHundredOnceAndIsNotOfferedAgainToday) {
    int refreshed = 0;
    // Counts the refresh of the play screen's counters. The expected total of one covers both taps
    // and the landing of the coins.
    ShopScreens::refreshPlayCounters = [&] { ++refreshed; };
    Prefs::FirstSubVip(false);
    purchaser->NewIAPSubscription();
    ASSERT_TRUE(purchaser->HasColectVipReward());
    // The due flag is set by hand, so the test doesn't depend on the day cycle having run.
    DialogControllerNew::instance->HasColectVipReward(true);
    auto* reward = dynamic_cast<VipRewardDialog*>(Open(DialogType::VipRewardDialog));
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(Text(reward->goldText), "x500");
    EXPECT_EQ(Text(reward->message), "Your VIP gift today: 500 coins!");

    int before = CurrencyController::GetBalance();
    reward->claimButton->onClick.Raise();
    // Comes before any frame is stepped, while the first claim is still animating, so the guard
    // must act at the tap and not when the dialog closes.
    reward->ClaimClick();  // a second tap
    EXPECT_EQ(CurrencyController::GetBalance(), before + 500) << "paid before the coins fly";
    StepSeconds(3.f);
    EXPECT_EQ(CurrencyController::GetBalance(), before + 500);
    EXPECT_EQ(refreshed, 1);
    // Both records must be cleared: the flag stops the offer now, and the purchaser's list stops
    // it for the rest of the day.
    EXPECT_FALSE(DialogControllerNew::instance->HasColectVipReward());
    EXPECT_FALSE(purchaser->HasColectVipReward());
    EXPECT_FALSE(dialogs->current) << "the dialog closes when the coins land";
}

TEST_F(VipBenefitsTest, VideoRewardPaysWithoutTouchingTheDueFlag) {
    DialogControllerNew::instance->HasColectVipReward(true);
    auto* reward = dynamic_cast<VipRewardReClaimDialog*>(Open(DialogType::VipRewardReClaim));
    ASSERT_NE(reward, nullptr);
    int before = CurrencyController::GetBalance();
    reward->Claim();
    StepSeconds(3.f);
    EXPECT_EQ(CurrencyController::GetBalance(), before + 500);
    // The flag was set before the claim and must survive it, so the regular daily reward can still
    // be collected.
    EXPECT_TRUE(DialogControllerNew::instance->HasColectVipReward());
}

TEST_F(VipBenefitsTest, OverviewShowsTheDailyCoinsAndSpins) {
    auto* overview = dynamic_cast<VipBenefit*>(Open(DialogType::VipBenefit));
    ASSERT_NE(overview, nullptr);
    EXPECT_TRUE(overview->vipMember->activeSelf());
    EXPECT_EQ(Text(overview->goldText), "500 coins every day");
    EXPECT_EQ(Text(overview->spinText), "2 extra lucky spins every day");
}

TEST_F(VipBenefitsTest, PickerShowsTheStoredTrackAndChoosingOneSwitchesMusicOn) {
    auto* music = game->AddComponent<Music>();
    Step();
    Prefs::IndexMusicItemVipSelected(3);
    // Music starts switched off. Otherwise the later check that choosing a track enables it would
    // hold without any effect of the choice.
    music->SetEnabled(false);
    auto* picker = dynamic_cast<VipMusicDialog*>(Open(DialogType::VipMusicSelect));
    ASSERT_NE(picker, nullptr);
    size_t tracks = Music::TrackNames().size();
    // The number is fixed here because the test uses tracks 3 and 5, and the visible slots below
    // depend on it.
    ASSERT_EQ(tracks, 7u);
    // Slots from index 7 on have no track and must be hidden. Among the toggles just the stored
    // index 3 is on.
    for (size_t i = 0; i < picker->itemVipMusics.size(); ++i) {
        auto* item = picker->itemVipMusics[i].item.get();
        EXPECT_EQ(item->node()->activeSelf(), i < tracks) << i;
        EXPECT_EQ(picker->itemVipMusics[i].toggleButtonSelect->isOn(), i == 3) << i;
    }
    // Switching one toggle on must store its index at once and switch the former one off, as in a
    // radio group.
    picker->itemVipMusics[5].toggleButtonSelect->SetIsOn(true);
    EXPECT_EQ(Prefs::IndexMusicItemVipSelected(), 5);
    EXPECT_TRUE(Music::IsEnabled());
    EXPECT_FALSE(picker->itemVipMusics[3].toggleButtonSelect->isOn());
}

}  // namespace

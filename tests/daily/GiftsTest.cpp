// The welcome-back gift (free or doubled by video) and the one-off welcome gift.
#include "DailyFixture.h"

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CurrencyController.h"
#include "modes/ComeBackDialog.h"
#include "modes/daily/WelcomeGiftDialog.h"

// Calls the dialogs' own click and reward methods directly, without the pointer, and then steps
// time to see what is paid at once and what follows later. The set-up marks the welcome-back gift
// as unclaimed, because the claim is a stored flag that the tests read back. Balances, hints and
// the recorded analytics events are the shared state, so readings are taken before the claim and
// compared after it.
class GiftsTest : public DailyFixture {
protected:
    void SetUp() override {
        DailyFixture::SetUp();
        Prefs::IsClaimWelcomebackGift(false);
        // Gives the VIP reward slot a plain dialog template, so that the chained dialog can open
        // and be recognised by its type.
        dc->baseDialogs[int(DialogType::VipRewardDialog)] = "Dialog/OkDialog";
    }
};

TEST_F(GiftsTest, FreeWelcomeBackPaysCoinsThenAHintThenCloses) {
    auto* d = Open<ComeBackDialog>(DialogType::comeBack);
    ASSERT_TRUE(d);
    auto dAlive = eng::HandleOf(d);  // the dialog is destroyed once closed
    EXPECT_EQ(d->goldText->text, "100");
    EXPECT_EQ(d->title->text, "WELCOME BACK");
    EXPECT_EQ(d->claimX2ButtonText->text, "DOUBLE");
    int coins = CurrencyController::GetBalance(), hints = Prefs::numHint();
    d->OnClaimClick();
    EXPECT_TRUE(Prefs::IsClaimWelcomebackGift()) << "taken from the tap on";
    EXPECT_FALSE(d->claimButton->interactable);
    EXPECT_FALSE(d->claimX2Button->interactable);
    d->Close();
    EXPECT_TRUE(d->IsShowing()) << "no closing while the coins fly";
    // The coins are stored with the click itself, while the hint is still missing here and arrives
    // within the next second.
    EXPECT_EQ(CurrencyController::GetBalance(), coins + 100);
    EXPECT_EQ(Prefs::numHint(), hints);
    Seconds(1);
    EXPECT_EQ(Prefs::numHint(), hints + 1);
    auto earn = plat::AnalyticsRecord::Read("earn_virtual_currency");
    ASSERT_FALSE(earn.empty());
    EXPECT_EQ(earn.back()["params"]["virtual_currency_name"], "hint");
    EXPECT_EQ(earn.back()["params"]["placement"], "comeback_gift");
    EXPECT_TRUE(!dAlive || !dAlive->IsShowing()) << "it closes by itself";
}

TEST_F(GiftsTest, VideoWelcomeBackDoublesTheCoinsAndAddsTheHintAtOnce) {
    auto* d = Open<ComeBackDialog>(DialogType::comeBack);
    ASSERT_TRUE(d);
    auto dAlive = eng::HandleOf(d);  // the dialog is destroyed once closed
    int hints = Prefs::numHint();
    size_t hintEvents = 0;
    // The record may already hold hint events, so they are counted before and after the reward and
    // only the difference matters.
    for (auto& e : plat::AnalyticsRecord::Read("earn_virtual_currency"))
        if (e["params"]["virtual_currency_name"] == "hint") ++hintEvents;
    d->VideoRewarded();
    EXPECT_EQ(d->goldText->text, "200");
    EXPECT_EQ(Prefs::numHint(), hints + 1);
    EXPECT_TRUE(Prefs::IsClaimWelcomebackGift());
    Seconds(1);
    // An absolute value, so this test relies on the fixture starting the player with 100 coins:
    // 100 + 200 = 300.
    EXPECT_EQ(CurrencyController::GetBalance(), 100 + 200);
    EXPECT_TRUE(!dAlive || !dAlive->IsShowing());
    size_t after = 0;
    for (auto& e : plat::AnalyticsRecord::Read("earn_virtual_currency"))
        if (e["params"]["virtual_currency_name"] == "hint") ++after;
    EXPECT_EQ(after, hintEvents) << "no earn event for the video's hint";
}

TEST_F(GiftsTest, ClosingChainsAWaitingVipRewardOnly) {
    keeper->HasColectVipReward(true);
    auto* d = Open<ComeBackDialog>(DialogType::comeBack);
    ASSERT_TRUE(d);
    d->Close();
    Seconds(1);
    ASSERT_TRUE(dc->current);
    EXPECT_EQ(dc->current->dialogType, DialogType::VipRewardDialog);
    // The chained dialog has to be gone before the second half, or it would still be the current
    // one when the chain is checked.
    dc->CloseCurrentDialog();
    Seconds(1);
    keeper->HasColectVipReward(false);
    d = Open<ComeBackDialog>(DialogType::comeBack);
    d->Close();
    Seconds(1);
    EXPECT_FALSE(dc->current) << "below level 13 no sale follows";
}

TEST_F(GiftsTest, WelcomeGiftIsOfferedOnceToNewPoorPlayers) {
    CurrencyController::SetBalance(40);
    // Each refused row breaks one condition: level 40 is just past the last accepted level 39, the
    // second play mode is not MAIN, and 100 coins are too many where 40 are few enough.
    struct {
        PlayMode mode;
        int level;
        int coins;
        bool offered;
    } cases[] = {{PlayMode::MAIN, 39, 40, true},   {PlayMode::MAIN, 40, 40, false},
                 {PlayMode::DAILY, 5, 40, false},  {PlayMode::MAIN, 5, 100, false}};
    for (auto& c : cases) {
        config->playMode = c.mode;
        config->levelMaxReached = c.level;
        CurrencyController::SetBalance(c.coins);
        EXPECT_EQ(WelcomeGiftDialog::ShouldOffer(), c.offered) << c.level << " " << c.coins;
    }
    config->playMode = PlayMode::MAIN;
    config->levelMaxReached = 3;
    CurrencyController::SetBalance(40);
    auto* d = Open<WelcomeGiftDialog>(DialogType::WelcomeGift);
    ASSERT_TRUE(d);
    auto dAlive = eng::HandleOf(d);  // the dialog is destroyed once closed
    EXPECT_FALSE(WelcomeGiftDialog::ShouldOffer()) << "stored as shown when it opens";
    EXPECT_EQ(d->message->text, "Here are 420 coins to start your journey!");
    EXPECT_EQ(d->textGoldEarn->text, "420");
    // Two clicks in the same frame must pay once: 40 + 420 = 460, where a second payment would
    // give 880.
    d->OnWelcomeGiftClick();
    d->OnWelcomeGiftClick();
    Seconds(1);
    EXPECT_EQ(CurrencyController::GetBalance(), 460) << "paid once";
    EXPECT_TRUE(!dAlive || !dAlive->IsShowing());
}

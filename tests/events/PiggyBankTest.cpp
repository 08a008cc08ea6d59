// The piggy bank: opening at the 41st level, coins by level and win, the icon, the end, and
// the dialog's introduction.
#include "EventScreensFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "events/PiggyBankDialog.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/MonoUtils.h"
#include "level/WinVeskoDialog.h"
#include "level/WinVeskoDialogView.h"
#include "shop/Purchaser.h"

namespace {

// Follows the piggy bank from its opening through wins to its end, and checks that the icon and
// the dialogs show the stored state. The PiggyBank functions work on preferences: the opening
// check sets the coins from the newest level, wins add to them up to 3000, and ending the event
// blocks a later opening. A test therefore sets the level before the opening check, and refreshes
// an icon with CheckShow after the state has changed. Icon builds a separate header on each call,
// so several icons can exist at once.
class PiggyBankTest : public EventScreensTest {
protected:
    IconPiggyBank* Icon() {
        eng::Node* screen = eng::Node::Create("Header");
        auto* icon = EventViews::BuildIconPiggyBank(screen);
        Frames(1);
        return icon;
    }
};

TEST_F(PiggyBankTest, OpensAtTheFortyFirstLevel) {
    NewestLevel(40);  // L = 39
    PiggyBank::CheckOpenFirstPiggyBank();
    EXPECT_FALSE(CUtils::GetOpenEventPiggyBank());
    // -1 means no row of the table has been chosen; opening selects row 0.
    EXPECT_EQ(CUtils::GetNumOpenPiggyBank(), -1);
    NewestLevel(41);
    PiggyBank::CheckOpenFirstPiggyBank();
    EXPECT_TRUE(CUtils::GetOpenEventPiggyBank());
    EXPECT_EQ(CUtils::GetNumOpenPiggyBank(), 0);
    EXPECT_EQ(Prefs::NumberCointPiggyBankEvent(), 2400);
    EXPECT_TRUE(PiggyBank::CheckShowDialogPiggyBank());
    auto* icon = Icon();
    EXPECT_TRUE(icon->CheckShow());
    EXPECT_EQ(icon->starText->text, "2400");
    // The bar does not show the plain share of coins: 2400 of 3000 gives 0.07, not 0.8.
    EXPECT_FLOAT_EQ(icon->sliderImg->fillAmount, 0.07f);
    EXPECT_TRUE(icon->normal->activeSelf());
    EXPECT_FALSE(icon->full->activeSelf());
}

TEST_F(PiggyBankTest, FirstCheckAboveItFollowsTheLevel) {
    NewestLevel(56);  // L = 55
    PiggyBank::CheckOpenFirstPiggyBank();
    // The opening amount grows by 20 for each level above L = 40: 2400 + 15 * 20 = 2700.
    EXPECT_EQ(Prefs::NumberCointPiggyBankEvent(), 2700);
    EXPECT_TRUE(CUtils::GetFirstIntroPiggyBank());
    // Clearing the open flag lets the check run again. L = 90 would give 2400 + 50 * 20 = 3400,
    // which the cap cuts to 3000.
    CUtils::SetOpenEventPiggyBank(false);
    NewestLevel(91);
    PiggyBank::CheckOpenFirstPiggyBank();
    EXPECT_EQ(Prefs::NumberCointPiggyBankEvent(), 3000) << "capped";
    auto* icon = Icon();
    EXPECT_TRUE(icon->CheckShow());
    EXPECT_TRUE(icon->full->activeSelf());
    EXPECT_FLOAT_EQ(icon->sliderImg->fillAmount, 1.f);
}

TEST_F(PiggyBankTest, WinAtTheLastStepFillsTheBank) {
    eng::Node* header = eng::Node::Create("MonoUtils");
    header->AddComponent<MonoUtils>();
    NewestLevel(70);  // L = 69: 2980 coins
    PiggyBank::CheckOpenFirstPiggyBank();
    ASSERT_EQ(Prefs::NumberCointPiggyBankEvent(), 2980);
    // The row adds 20 a win: 2980 + 20 lands exactly on 3000, and the second win below adds
    // nothing more.
    PiggyBank::AddCoinByWinLevel();
    EXPECT_EQ(Prefs::NumberCointPiggyBankEvent(), 3000);
    PiggyBank::AddCoinByWinLevel();
    EXPECT_EQ(Prefs::NumberCointPiggyBankEvent(), 3000);
    EXPECT_TRUE(PiggyBank::IsFull());

    // The end-of-level dialog of this win found the bank just full.
    auto* win = WinVeskoDialogView::BuildInto(nullptr)->GetComponent<WinVeskoDialog>();
    win->node()->SetActive(true);
    win->CheckShowIconPiggyBank(nullptr);
    ASSERT_TRUE(win->HasShowDialogPiggyBank());
    ASSERT_TRUE(win->IsFirstShowFullPiggyBank());
    auto* icon = Icon();
    int done = 0;
    icon->ShowByEndLevel([&] { ++done; });
    // The coins are already 3000 in the preferences; the animation starts from the amount before
    // the win and counts up to them.
    EXPECT_EQ(icon->starText->text, "2980");
    Seconds(1.2f);
    EXPECT_EQ(icon->starText->text, "3000");
    Seconds(1.f);  // the show animation ends by itself and the icon takes its full look
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(icon->full->activeSelf());
}

TEST_F(PiggyBankTest, PurchaseEndsTheEventForGood) {
    NewestLevel(45);
    PiggyBank::CheckOpenFirstPiggyBank();
    auto* a = Icon();
    // A second live icon shows that ending the event hides every icon on screen, not just the
    // latest.
    auto* b = Icon();
    ASSERT_TRUE(a->CheckShow());
    ASSERT_TRUE(b->CheckShow());
    PiggyBank::EndEventPiggyBank();
    EXPECT_FALSE(a->node()->activeSelf());
    EXPECT_FALSE(b->node()->activeSelf());
    EXPECT_TRUE(Prefs::IsDonePiggy());
    // Level 60 would qualify for an opening, so only the done mark can keep the event closed.
    NewestLevel(60);
    PiggyBank::CheckOpenFirstPiggyBank();
    EXPECT_FALSE(CUtils::GetOpenEventPiggyBank());
    EXPECT_FALSE(a->CheckShow());
}

TEST_F(PiggyBankTest, OnlyTheNewestLevelShowsTheIcon) {
    NewestLevel(45);
    PiggyBank::CheckOpenFirstPiggyBank();
    // Level 3 is not the newest level, 45, so the bank reads as not open here although the check
    // above has opened the event.
    ConfigController::UnlockedLevel(3);
    EXPECT_FALSE(PiggyBank::IsPiggyBankOpen());
    EXPECT_FALSE(Icon()->CheckShow());
}

TEST_F(PiggyBankTest, RowIndexOutsideTheTableUsesTheFirstRow) {
    // An index outside the table falls back to the first row instead of failing; its values are
    // the 3000 cap and the 20 a win used in the tests above.
    CUtils::SetNumOpenPiggyBank(9);
    auto row = PiggyBank::GetPiggyBankData();
    EXPECT_EQ(row.goldFull, 3000);
    EXPECT_EQ(row.goldAddd, 20);
}

TEST_F(PiggyBankTest, IntroDialogFillsTheSliderThenShowsTheBuyButton) {
    NewestLevel(41);
    PiggyBank::CheckOpenFirstPiggyBank();
    // Set before the dialog opens, because the dialog chooses its introduction from this flag;
    // closing it clears the flag.
    config->IsShowIntroPiggyBank = true;
    dc->ShowDialog(DialogType::piggyBankDialog, DialogShow::REPLACE_CURRENT);
    Frames(2);
    auto* d = Current<PiggyBankDialog>();
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->buyButton->activeSelf());
    EXPECT_EQ(d->goldEarnText->text, "0");
    EXPECT_EQ(d->_sliderProgress->maxValue, 1200.f);
    Seconds(3.f);
    // The slider has a scale of its own: 2400 coins stand at 600 of 1200, so its value must not be
    // read as coins.
    EXPECT_FLOAT_EQ(d->_sliderProgress->value(), 600.f);
    EXPECT_EQ(d->goldEarnText->text, "2400");
    EXPECT_TRUE(d->buyButton->activeSelf());
    EXPECT_TRUE(d->tick2->activeSelf());
    d->Close();
    EXPECT_FALSE(config->IsShowIntroPiggyBank);
}

}  // namespace

// The day's gift dialogs driven by the pointer: a reward box opened with its button, then the
// welcome-back gift claimed with its button.
#include "DailyFixture.h"

#include "engine/input/Input.h"
#include "engine/ui/RectUtil.h"
#include "engine/ui/Selectable.h"
#include "foundation/CurrencyController.h"
#include "modes/ComeBackDialog.h"
#include "modes/DailyRewardDialogV2.h"
#include "modes/daily/DayElementV2.h"

// Plays both gifts as a player would: a press and a release are injected at the button's screen
// position, with frames run between and after them, and time is stepped until the payout is over.
// The two dialogs share one set of stored balances, so the second gift is measured from a fresh
// reading rather than from the first one.
class GiftScenarioTest : public DailyFixture {
protected:
    void Tap(eng::Node* n) {
        eng::Vec2 p = eng::RectUtil::WorldToScreenPoint(n, n->position());
        eng::Input::InjectPointerDown(p.x, p.y);
        Frames(1);
        eng::Input::InjectPointerUp(p.x, p.y);
        Frames(2);
    }
};

TEST_F(GiftScenarioTest, APlayerOpensTheFreeBoxThenTakesTheWelcomeBackGift) {
    eng::Input::Reset();
    auto* boxes = Open<DailyRewardDialogV2>(DialogType::DailyReward);
    ASSERT_TRUE(boxes);
    Seconds(1);
    DayElementV2* box = boxes->dayElementV2s[1].get();
    int hints = Prefs::numHint(), coins = CurrencyController::GetBalance(), pickups = Prefs::numPickUp(),
        powups = Prefs::numPowUp(), bees = CurrencyController::GetBee();
    Tap(box->btnClaim->node());
    Seconds(3);
    ASSERT_TRUE(box->IsClaimed());
    // The box may hold one of five kinds, so the five gains are added up: a box of 2 hints gives 2
    // + 0 + 0 + 0 + 0, which must equal its Gold().
    int gained = (Prefs::numHint() - hints) + (CurrencyController::GetBalance() - coins) +
                 (Prefs::numPickUp() - pickups) + (Prefs::numPowUp() - powups) + (CurrencyController::GetBee() - bees);
    EXPECT_EQ(gained, box->Gold());
    boxes->Close();
    Seconds(1);

    Prefs::IsClaimWelcomebackGift(false);
    auto* back = Open<ComeBackDialog>(DialogType::comeBack);
    ASSERT_TRUE(back);
    auto backAlive = eng::HandleOf(back);  // the dialog is destroyed once closed
    Seconds(1);
    // The box may have paid coins, so the reading taken before it no longer serves.
    coins = CurrencyController::GetBalance();
    Tap(back->claimButton->node());
    Seconds(1.5f);
    EXPECT_EQ(CurrencyController::GetBalance(), coins + 100);
    EXPECT_TRUE(Prefs::IsClaimWelcomebackGift());
    EXPECT_TRUE(!backAlive || !backAlive->IsShowing());
}

/*
 * Sets up the row of reward boxes, settles the videos that pay for them and refills the row once
 * all are claimed. Start gives each box its index and a handle to this dialog, then fills it by
 * whether today's free reward is already taken. A paid video comes back through VideoRewarded,
 * which passes the claim to the box numbered in dayElementClickAds, and CheckCloseDialogClaim
 * starts a refill while CapAllows still permits another video.
 */
#include "modes/DailyRewardDialogV2.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Selectable.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/ConfigController.h"
#include "foundation/DialogController.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "foundation/Timer.h"
#include "modes/daily/DailyPay.h"
#include "modes/daily/DayElementV2.h"
#include "online/AdsController.h"
#include "online/BonusGiftDialog.h"
#include "shell/DialogControllerNew.h"

// Without an AdsController the four bonus video kinds share one count: 40, 30, 20 and 9 make 99
// and still allow a video, a sum of 100 does not.
bool DailyRewardDialogV2::CapAllows() {
    if (auto* ads = AdsController::instance) return ads->CheckCappingDailyBonusComeback();
    int total = 0;
    for (auto t : {VideoRewardType::COME_BACK, VideoRewardType::DAILY_REWARD, VideoRewardType::CELL_HINT_REWARD,
                   VideoRewardType::BONUS_GIFT})
        total += CUtils::GetRewardCapping(t);
    return total < 100;
}

int DailyRewardDialogV2::NextRewardId() {
    if (auto* day = DialogControllerNew::instance) return day->GetRandomItemReward();
    return BonusGiftDialog::GetRandomItemReward();
}

void DailyRewardDialogV2::Start() {
    if (auto* config = ConfigController::instance) config->IsShowdailyReward = true;
    Dialog::Start();
    isClaimNewDay_ = Prefs::isClaimDailyReward();
    for (int i = 0; i < int(dayElementV2s.size()); ++i)
        if (auto* box = dayElementV2s[size_t(i)].get()) {
            box->index = i;
            box->dialog = eng::HandleOf(this);
        }
    CheckBox();
    for (auto& h : dayElementV2s)
        if (auto* box = h.get()) {
            if (isClaimNewDay_)
                box->InitWhenClaimRewardNewDay();
            else
                box->Init(NextRewardId());
        }
    DailyPay::RaiseCoinHeader(false);
    onDialogCompleteClosed.Subscribe([] { DailyPay::LowerCoinHeader(); });
    postImp = true;
}

void DailyRewardDialogV2::CheckBox() {
    // Each box passes a start value .15 below that of the box before it (.8, .65, .5 and so on),
    // so that the row does not idle in step.
    for (int i = 0; i < int(dayElementV2s.size()); ++i)
        if (auto* box = dayElementV2s[size_t(i)].get())
            if (auto* a = box->animator.get(); a && a->HasState("BoxidleNew")) a->Play("BoxidleNew", .8f - .15f * float(i));
}

void DailyRewardDialogV2::VideoRewarded() {
    ++rewarded;
    MyLog::LogError("[DailyReward] video paid for box " + std::to_string(dayElementClickAds));
    if (dayElementClickAds < 0 || dayElementClickAds >= int(dayElementV2s.size())) return;
    if (auto* box = dayElementV2s[size_t(dayElementClickAds)].get()) box->Claim();
}

void DailyRewardDialogV2::ShowAdsButtonWhenClickOpenItem() {
    ++adsButtonsShown;
    for (auto& h : dayElementV2s)
        if (auto* box = h.get(); box && !box->IsClaimed()) box->ShowAdsBtn();
    if (!CapAllows())
        if (auto* t = thankButton.get()) t->node()->SetActive(true);
}

// Despite its name it closes nothing: one unclaimed box stops it, and a fully claimed row is
// refilled.
void DailyRewardDialogV2::CheckCloseDialogClaim() {
    for (auto& h : dayElementV2s)
        if (auto* box = h.get(); box && !box->IsClaimed()) return;
    InitWhenClaimRewardNewDay();
}

// With the cap used up, the row stays as it is.
void DailyRewardDialogV2::InitWhenClaimRewardNewDay() {
    if (!CapAllows()) return;
    for (auto& h : dayElementV2s)
        if (auto* box = h.get()) {
            box->node()->SetActive(false);
            box->node()->SetActive(true);
            box->InitWhenClaimRewardNewDay();
        }
    Timer::Schedule(this, .51f, [this] { CheckBox(); });
}


void DailyRewardDialogV2::Close() {
    if (!allowClose || !isShowing) return;
    // hidingAnimation is copied before the base Close, so no member has to be read after it.
    float delay = hidingAnimation;
    Dialog::Close();
    DailyPay::ChainAfterGiftDialog(delay);
}

/*
 * Settles a finished daily puzzle and leads the player home. RecordWin turns the butterfly counter
 * into goldEarn and updates the saved counters, so it runs once per dialog and before any text
 * that shows the sum. ClaimAndClose then flies the coins, ClossClick asks for an interstitial, and
 * CloseDialog closes and loads scene 1, either when the ad has closed or at once if none was
 * shown. WinDaily plays a timed gift box sequence before its collect button appears, while
 * WinDailyV2 shows the sum and starts an animator.
 */
#include "modes/daily/WinDaily.h"

#include "engine/anim/Animator.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsScene.h"
#include "foundation/ConfigController.h"
#include "foundation/Prefs.h"
#include "foundation/Timer.h"
#include "level/MainController.h"
#include "localisation/DataMultiLanguageController.h"
#include "localisation/LanguageControl.h"
#include "modes/daily/DailyPay.h"
#include "modes/daily/DailyUIProcess.h"
#include "online/AdsController.h"
#include "puzzle/WordRegion.h"

namespace {
void SetActive(const eng::Handle<eng::Node>& n, bool on) {
    if (auto* p = n.get()) p->SetActive(on);
}
std::string SceneText(const DataMultiLanguageController::Texts& t) {
    return DataMultiLanguageController::Text(t, LanguageControl::CurrentId());
}
}  // namespace

void WinDailyBase::RecordWin(bool v2) {
    // Read before the counter is zeroed below: 7 butterflies give 70 coins, none gives 0.
    goldEarn = 10 * Prefs::butterflyProcess();
    if (auto* t = textEarnGold.get()) t->text = std::to_string(goldEarn);
    Prefs::butterflyProcess(0);
    CUtils::SetIsPlayedDailyPuzzle(true);
    // A live board clears its own progress; without one, only the first variant clears the daily
    // save here.
    if (WordRegion::instance)
        WordRegion::instance->ClearLevelProgress();
    else if (!v2)
        CUtils::ClearDataLevelProgressDaily();
    Prefs::numDailyInGameAchivement(Prefs::numDailyInGameAchivement() + 1);
    if (v2) Prefs::currentLevelDaily(Prefs::currentLevelDaily() + 1);
    Prefs::CountDailyStreak(Prefs::CountDailyStreak() + 1);
    // Runs after the increment, so a streak of 4 with a best of 4 ends as 5 and 5.
    Prefs::MaxDailyStreak(std::max(Prefs::MaxDailyStreak(), Prefs::CountDailyStreak()));
    adToken_ = AdsController::InterstitialAdsClosed.Subscribe(lifetime(), [this] {
        // Lets through only a closing that follows this dialog's own request; clearing the flag
        // first keeps a second event from closing the dialog again.
        if (!waitingAd_) return;
        waitingAd_ = false;
        CloseDialog();
    });
}

void WinDailyBase::OnDestroy() { AdsController::InterstitialAdsClosed.Unsubscribe(adToken_); }

void WinDailyBase::ClaimAndClose() {
    // The button goes dead before the coins fly, so further taps do not start another payout.
    if (auto* b = collectButton.get()) {
        b->interactable = false;
        if (auto* img = b->node()->GetComponent<eng::Image>()) img->raycastTarget = false;
    }
    eng::Vec3 from = posStar ? posStar->position() : eng::Vec3{};
    eng::Handle<WinDailyBase> self(this);
    DailyPay::FlyCoins(from, goldEarn, Source(), VirtualCurrencyValueType::GAME, true, [self] {
        if (auto* d = self.get()) d->ClossClick();
    });
}

void WinDailyBase::ClossClick() {
    // Set before the call, so that a closing event raised during it is not missed. If the call
    // returns false there is no ad to wait for, and the dialog closes directly.
    waitingAd_ = true;
    if (CUtils::ShowInterstitialAd("is_endlevel_daily")) return;
    waitingAd_ = false;
    CloseDialog();
}

void WinDailyBase::CloseDialog() {
    // The scene load waits this long, so the hiding animation can play out first.
    float delay = hidingAnimation;
    Close();
    // The dialog is gone by then; the game state carries the way home.
    if (auto* config = ConfigController::instance)
        Timer::Schedule(config, delay, [] { CUtils::LoadScene(1); });
}

// ---- WinDaily ----

void WinDaily::Awake() {
    Dialog::Awake();
    // The newest dialog wins: an older one still alive is destroyed before instance moves on.
    if (instance && instance != this && !instance->destroyed()) instance->node()->Destroy();
    instance = this;
}

void WinDaily::Start() {
    Dialog::Start();
    for (auto* n : {collectButton ? collectButton->node() : nullptr, closeButton.get(), haloIcon.get()})
        if (n) n->SetActive(false);
    RecordWin(false);
    const auto& texts = DataMultiLanguageController::Current();
    if (auto* t = title.get()) t->text = SceneText(texts.winV2DailyDialog_text_title);
    if (auto* t = text_Implement.get()) t->text = SceneText(texts.winV2DailyDialog_text_messager_Implement);
    if (auto* t = text_buttonCollect.get()) t->text = SceneText(texts.winV2DailyDialog_text_button_collect);
    if (auto* t = closeAndLoadScene_T.get()) t->text = SceneText(texts.winV2DailyDialog_text_button_closeAndLoadScene);
    SetActive(giftBox, false);
    if (DailyUIProcess::Instance) DailyUIProcess::Instance->SetUpIndicator();
    // Counted from the end of the opening animation: at 0.3 s the box appears and travels for 1 s,
    // at 1.3 s the counter is put away, at 1.35 s the box gives way to the effect, and at 1.4 s
    // the collect button appears. Each step schedules the next, which fixes their order.
    onDialogCompleteShowing.Subscribe(lifetime(), [this] {
        Timer::Schedule(this, .3f, [this] {
            auto* box = giftBox.get();
            auto* counter = DailyUIProcess::Instance;
            if (box) {
                box->SetActive(true);
                // Starting at the counter's own box makes the gift seem to leave the counter.
                if (counter && counter->giftBox) box->SetPosition(counter->giftBox->position());
                eng::Tweens::Scale(box, .8f, 1.f);
                if (auto* to = pointGift.get()) eng::Tweens::Move(box, to->position(), 1.f);
            }
            Timer::Schedule(this, 1.f, [this] {
                // Looked up again rather than captured, since a second has passed and the counter
                // may have gone.
                if (auto* c = DailyUIProcess::Instance) {
                    c->SetDownIndicator();
                    c->node()->SetActive(false);
                }
                Timer::Schedule(this, .05f, [this] {
                    SetActive(giftBox, false);
                    SetActive(effectShow, true);
                    Timer::Schedule(this, .05f, [this] { ShowCollectBtn(); });
                });
            });
        });
    });
}

void WinDaily::ShowCollectBtn() {
    if (auto* b = collectButton.get()) b->node()->SetActive(true);
    SetActive(haloIcon, true);
    SetActive(giftt, true);
}

// ---- WinDailyV2 ----

void WinDailyV2::Start() {
    Dialog::Start();
    RecordWin(true);
    if (auto* t = textMessager.get()) {
        auto at = t->text.find("{0}");
        if (at != std::string::npos) t->text.replace(at, 3, std::to_string(goldEarn));
    }
    if (DailyUIProcess::Instance) DailyUIProcess::Instance->SetUpIndicator();
    // The animator is held still until 0.3 s after the dialog has opened, so its start is not lost
    // behind the opening animation.
    if (auto* g = GiftAnim.get())
        if (auto* a = g->GetComponent<eng::Animator>()) a->SetEnabled(false);
    onDialogCompleteShowing.Subscribe(lifetime(), [this] {
        Timer::Schedule(this, .3f, [this] {
            if (auto* g = GiftAnim.get())
                if (auto* a = g->GetComponent<eng::Animator>()) a->SetEnabled(true);
        });
    });
    // The gameplay header comes back and the daily one goes.
    if (auto* mc = MainController::instance) {
        mc->ShowHeaderUI();
        mc->HideHeaderDailyEndGame();
    }
}

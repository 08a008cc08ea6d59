/*
 * Runs the in-level ad button as a loop: Show starts CountDown, its end calls Hide, and Hide
 * schedules Show again. InitStart enters the loop at a level's start, a claim handled by
 * HideButton cuts the round short and schedules the next, and EndGame stops the timers and the
 * routine. waitShowing parks the loop while no video is loaded, and OnAdsRewardReady resumes it.
 * Two small components follow: one fires an animation trigger at intervals, the other sets a flag
 * at its start.
 */
#include "online/RewardedButtonCountdown.h"

#include <cstdio>

#include "engine/anim/Animator.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/ConfigController.h"
#include "foundation/Prefs.h"
#include "level/MainController.h"
#include "online/AdsController.h"
#include "online/RewardedButton.h"
#include "shell/DialogControllerNew.h"

std::string CountdownAdsRewardButton::FormatTime(int seconds) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", seconds / 60, seconds % 60);
    return buf;
}

void CountdownAdsRewardButton::Awake() {
    initToken_ = MainController::OnInitStart.Subscribe(lifetime(), [this] { InitStart(); });
    if (auto* main = MainController::instance) main->onComplete.Subscribe(lifetime(), [this] { EndGame(); });
}

void CountdownAdsRewardButton::OnDestroy() {
    MainController::OnInitStart.Unsubscribe(initToken_);
    Register(false);
}

void CountdownAdsRewardButton::Register(bool on) {
    // Lets InitStart call this at every level: subscribing a second time would overwrite the first
    // tokens, and those handlers could no longer be removed.
    if (on == _registerEvent) return;
    if (on) {
        tokens_[0] = DialogControllerNew::OnClaimAdsReward.Subscribe(lifetime(), [this] { HideButton(); });
        tokens_[1] = DialogControllerNew::OnHideGuideAdsReward.Subscribe(lifetime(), [this] { HideGuide(); });
        tokens_[2] = AdsController::RewardedVideoAdsReady.Subscribe(lifetime(), [this] { OnAdsRewardReady(); });
        tokens_[3] = AdsController::RewardedVideoAdsNotReady.Subscribe(lifetime(), [this] { OnAdsRewardNotReady(); });
    } else {
        DialogControllerNew::OnClaimAdsReward.Unsubscribe(tokens_[0]);
        DialogControllerNew::OnHideGuideAdsReward.Unsubscribe(tokens_[1]);
        AdsController::RewardedVideoAdsReady.Unsubscribe(tokens_[2]);
        AdsController::RewardedVideoAdsNotReady.Unsubscribe(tokens_[3]);
    }
    _registerEvent = on;
}

void CountdownAdsRewardButton::InitStart() {
    auto* config = ConfigController::instance;
    int levelMax = config ? config->levelMaxReached : 0;
    if (levelMax + 1 <= 13) return;  // from the 14th level on
    Register(true);
    isGuide = waitShowing = isShowing = false;
    node()->localScale = {1, 1, 1};
    float delay = 10.f;
    // The guide belongs to the 14th level alone. It is marked as shown here, when it is scheduled,
    // so a replay of the level does not bring it back.
    if (levelMax == 13 && !Prefs::IsShowGuideButtonWatchAds()) {
        isGuide = true;
        Prefs::IsShowGuideButtonWatchAds(true);
        delay = 5.f;
    }
    Invoke("StartShowing", delay, [this] { StartShowing(); });
}

void CountdownAdsRewardButton::StartShowing() {
    auto* ads = AdsController::instance;
    if (!ads || !ads->IsVideoRewaredReady()) waitShowing = true;
    Show();
}

void CountdownAdsRewardButton::Show() {
    // Cleared before the wait check, so a parked button reads as not showing and OnAdsRewardReady
    // can start it.
    isShowing = false;
    if (waitShowing) return;  // waits for a loaded video
    if (isGuide) {
        ShowGuide();
        if (auto* day = DialogControllerNew::instance) day->ShowGuideAdsReward();
    }
    isShowing = true;
    // Not tappable until CountDown has waited out the show clip.
    if (auto* b = button.get()) b->interactable = false;
    if (auto* t = timerText.get()) t->text = FormatTime(COUNTDOWN_SECONDS);
    if (auto* a = animator.get()) a->SetTrigger("show");
    // A Show during a running count replaces it; two routines would both lower timeLeft.
    if (counting_) StopRoutine(countdown_);
    countdown_ = StartRoutine(CountDown());
}

eng::Routine CountdownAdsRewardButton::CountDown() {
    counting_ = true;
    co_await eng::WaitForSeconds{showingClip};
    timeLeft = COUNTDOWN_SECONDS;
    if (auto* t = timerText.get()) t->text = FormatTime(timeLeft);
    if (auto* b = button.get()) b->interactable = true;
    while (timeLeft > 0) {
        co_await eng::WaitForSeconds{1.f};
        --timeLeft;
        if (auto* t = timerText.get()) t->text = FormatTime(timeLeft);
        // Pulses fall at 35, 25, 15 and 5, then each second from 4 down to 0: nine in a full
        // count. 45 gives none, as the first tick already makes it 44.
        if (timeLeft < 5 || timeLeft % 10 == 5) Pulse();
    }
    // Cleared before Hide, so nothing later tries to stop a routine that has finished.
    counting_ = false;
    Hide();
}

void CountdownAdsRewardButton::Pulse() {
    ++pulses;
    // Drops an unfinished pulse; the new one ends at scale 1 whatever size it starts from.
    eng::Tweens::KillTweensOf(node());
    eng::Tweens::Sequence(eng::Tweens::Scale(node(), 1.1f, 0.25f), eng::Tweens::Scale(node(), 1.f, 0.25f));
}

void CountdownAdsRewardButton::Hide() {
    if (auto* b = button.get()) b->interactable = false;
    if (auto* a = animator.get()) a->SetTrigger("hide");
    if (isGuide) {
        // The guide panel's hiding raises OnHideGuideAdsReward, which lands in HideGuide.
        if (auto* day = DialogControllerNew::instance) day->HideGuideAdsReward();
        else HideGuide();
    }
    // These 5 s start with the hide trigger, so the clip runs within them. HideButton adds the
    // clip's length instead, 5.5 s by default.
    Invoke("Show", 5.f, [this] { Show(); });
}

void CountdownAdsRewardButton::OnAdsRewardReady() {
    if (!waitShowing) return;
    waitShowing = false;
    // isShowing stays true through the pause after Hide. A video that arrives then only clears the
    // wait, and the Show already scheduled does the rest.
    if (!isShowing) Show();
}

// A running count goes on; the next Show sees the flag and waits.
void CountdownAdsRewardButton::OnAdsRewardNotReady() { waitShowing = true; }

void CountdownAdsRewardButton::ShowGuide() {
    if (auto* arrow = arrowGuide.get()) arrow->SetActive(true);
    // Its own layer above the board, so the guided button takes the touch.
    auto* canvas = node()->GetComponent<eng::Canvas>();
    if (!canvas) canvas = node()->AddComponent<eng::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingLayerName = "Dialog";
    canvas->sortingOrder = 1;
    // Within this class only HideGuide switches this input lock off again.
    if (auto* main = MainController::instance)
        if (auto* lock = main->lockInputUI.get()) lock->SetActive(true);
}

void CountdownAdsRewardButton::HideGuide() {
    isGuide = false;
    if (auto* arrow = arrowGuide.get()) arrow->SetActive(false);
    if (auto* canvas = node()->GetComponent<eng::Canvas>()) eng::Node::Destroy(canvas);
    if (auto* main = MainController::instance)
        if (auto* lock = main->lockInputUI.get()) lock->SetActive(false);
}

void CountdownAdsRewardButton::HideButton() {
    if (isGuide) {
        if (auto* day = DialogControllerNew::instance) day->HideGuideAdsReward();
        // Called directly as well, so the guide ends here even without a dialog controller to
        // raise the event.
        HideGuide();
    }
    if (counting_) StopRoutine(countdown_);
    counting_ = false;
    if (auto* a = animator.get()) a->SetTrigger("hide");
    Invoke("Show", hidingClip + 5.f, [this] { Show(); });
}

void CountdownAdsRewardButton::EndGame() {
    Register(false);
    // The names must match those given to Invoke, or a pending call would bring the button back
    // after the level.
    CancelInvoke("StartShowing");
    CancelInvoke("Show");
    if (counting_) StopRoutine(countdown_);
    counting_ = false;
    if (node()->activeInHierarchy())
        if (auto* a = animator.get(); a && a->HasState("countdown_ads_button_hide")) a->Play("countdown_ads_button_hide", 1.f);
}

void WatchAdsAnim::Start() { elapsed_ = 0; }

void WatchAdsAnim::Restart() { elapsed_ = 0; }

void WatchAdsAnim::Update() {
    if (eng::Input::GetMouseButtonUp(0)) Restart();
    elapsed_ += eng::Time::deltaTime;
    if (elapsed_ >= DURATION) {
        // Keeps the overshoot so the rhythm does not drift: 12.03 leaves 0.03 for the next cycle.
        elapsed_ -= DURATION;
        if (auto* a = animator.get()) a->SetTrigger("play");
    }
}

void PlacementAds::Start() {
    // An unset button leaves the flag false, as does one of type QUEST.
    if (auto* b = rewardedButton.get(); b && b->videoRewardType != VideoRewardType::QUEST) _hasShowImp = true;
}

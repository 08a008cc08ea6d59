/*
 * Hides a scene change behind an animated cover and runs a separate loading overlay. FadeOut sets
 * transitioning at once and fader only when the cover has closed, then runs its callback, which in
 * GotoScene loads the scene. The scene-loaded event starts WaitToFadeIn, which waits for fader and
 * calls FadeIn; that clears fader at once and transitioning at its end. The overlay has its own
 * text and counter and touches neither flag.
 */
#include "foundation/ScreenFader.h"

#include <memory>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/CUtilsScene.h"
#include "foundation/MyLog.h"
#include "foundation/Timer.h"
#include "foundation/UiKit.h"
#include "shell/BackGroundController.h"

namespace {
// "Loading" from the table, followed by one to three dots.
std::string Dots(int n) { return UiKit::Tr("loading") + std::string(size_t(n % 3 + 1), '.'); }
}

void ScreenFader::Awake() {
    instance = this;
    if (!animator) animator = eng::HandleOf(node()->GetComponent<eng::Animator>());
    if (auto* o = loadingOverlay.get()) o->SetActive(false);
}

void ScreenFader::Start() {
    if (auto* t = titleImage.get()) t->sprite = titleGameAnd;
    if (auto* a = animator.get()) a->SetEnabled(false);
}

void ScreenFader::OnEnable() {
    sceneToken_ = eng::SceneManager::sceneLoaded().Subscribe(lifetime(), [this](int s) { OnSceneLoaded(s); });
}

// Pairs with OnEnable: without it, disabling and enabling again would leave two subscriptions, and
// each load would start two fade-ins.
void ScreenFader::OnDisable() { eng::SceneManager::sceneLoaded().Unsubscribe(sceneToken_); }

void ScreenFader::OnDestroy() {
    // Another fader may have taken the pointer since; it is cleared only if it is still ours.
    if (instance == this) instance = nullptr;
}

void ScreenFader::GotoScene(int sceneIndex, bool forceChange) {
    FadeOut([sceneIndex] { CUtils::LoadScene(sceneIndex, false, false, false); }, forceChange);
}

void ScreenFader::FadeOut(std::function<void()> onComplete, bool forceChange) {
    // A request made during a transition is dropped together with its onComplete, unless it is
    // forced.
    if (transitioning && !forceChange) return;
    transitioning = true;
    // The cover takes the current theme's colour; the animation keeps its alpha.
    if (auto* bg = BackGroundController::Instance; bg && transitionBackground) {
        eng::Color c = bg->FilledCell();
        c.a = transitionBackground->color.a;
        transitionBackground->color = c;
    }
    if (auto* a = animator.get()) a->SetEnabled(true);
    MyLog::Log(std::string("[Test] Fade out | ") + (fader ? "True" : "False"));
    if (auto* a = animator.get()) a->SetTrigger("fade_out");
    count = 0;
    // A forced FadeOut can arrive while the text is still ticking; the old timer goes first so
    // that two don't step the dots. From count 0 the text shows one, two, three dots, then one
    // again.
    CancelInvoke("TransitionText");
    StepTransitionText();
    InvokeRepeating("TransitionText", 0.5f, 0.5f, [this] { StepTransitionText(); });
    if (auto* c = cover.get()) c->SetEnabled(true);
    Timer::Schedule(this, fadeOutClip, [this, onComplete = std::move(onComplete)] {
        // Set before the callback, so a scene load started there finds the cover already marked as
        // closed.
        fader = true;
        if (auto* a = animator.get()) a->ResetTrigger("fade_out");
        if (onComplete) onComplete();
    });
}

void ScreenFader::OnSceneLoaded(int) {
    MyLog::Log(std::string("[Test] Fade in | ") + (fader ? "True" : "False"));
    StartRoutine(WaitToFadeIn());
}

eng::Routine ScreenFader::WaitToFadeIn() {
    // Scenes loaded without a fade-out have no cover to lift.
    if (!transitioning) co_return;
    // The give-up task can outlive this routine: it flags a shared value, not a local.
    auto gaveUp = std::make_shared<bool>(false);
    Timer::Schedule(this, 1.f, [gaveUp] { *gaveUp = true; });
    // Waits for the closed cover, but at most about a second, so a fade-out that never finishes
    // can't leave the screen covered.
    eng::WaitUntil covered{[this, gaveUp] { return fader || *gaveUp; }};
    co_await covered;
    FadeIn();
}

void ScreenFader::FadeIn(std::function<void()> onComplete) {
    if (auto* a = animator.get()) {
        a->SetEnabled(true);
        a->SetTrigger("fade_in");
    }
    // The cover no longer counts as closed, yet transitioning stays true until the clip ends, so
    // an unforced FadeOut is still refused for those 0.35 s.
    fader = false;
    Timer::Schedule(this, fadeInClip, [this, onComplete = std::move(onComplete)] {
        transitioning = false;
        CancelInvoke("TransitionText");
        if (auto* c = cover.get()) c->SetEnabled(false);
        if (auto* a = animator.get()) {
            a->ResetTrigger("fade_in");
            a->SetEnabled(false);
        }
        if (onComplete) onComplete();
    });
}

void ScreenFader::StepTransitionText() {
    if (auto* t = loadingTextTransition.get()) t->text = Dots(count);
    count = (count + 1) % 3;
}

void ScreenFader::StepOverlayText() {
    if (auto* t = loadingText.get()) t->text = Dots(countFrame);
    countFrame = (countFrame + 1) % 3;
}

void ScreenFader::ShowLoading(bool autoHideLoading, bool hasTextLoading) {
    // A hide left pending by an earlier call would otherwise close this new overlay too early.
    CancelInvoke("HideLoading");
    if (auto* o = loadingOverlay.get()) o->SetActive(true);
    CancelInvoke("LoadingText");
    eng::Text* text = loadingText.get();
    if (hasTextLoading) {
        if (text) text->node()->SetActive(true);
        countFrame = 0;
        StepOverlayText();
        InvokeRepeating("LoadingText", 1.f, 1.f, [this] { StepOverlayText(); });
    } else {
        if (text) text->node()->SetActive(false);
        // The 5 s limit applies only to an overlay without text; one with text stays until
        // HideLoading is called.
        if (autoHideLoading) Invoke("HideLoading", 5.f, [this] { HideLoading(); });
    }
}

void ScreenFader::HideLoading() {
    CancelInvoke("HideLoading");
    CancelInvoke("LoadingText");
    if (auto* o = loadingOverlay.get()) o->SetActive(false);
}

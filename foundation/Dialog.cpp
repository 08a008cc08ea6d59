/*
 * Runs a dialog from Show to its destruction, using animator triggers for the motion and timers
 * for the moments it ends. Close plays the hide animation if it can and then DoClose destroys the
 * node, whereas Hide only deactivates it so that Show can be used again. The OK and yes/no dialogs
 * raise their click event before closing, and QuitGameDialog listens to its own yes event.
 */
#include "foundation/Dialog.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/world/Camera.h"
#include "foundation/DialogController.h"
#include "foundation/MyLog.h"
#include "foundation/ResolutionFixed3D.h"
#include "foundation/Sound.h"
#include "foundation/Timer.h"

namespace {
const char* ShowTrigger(ShowDialogType t) {
    switch (t) {
        case ShowDialogType::SCALE: return "showScale";
        case ShowDialogType::FADE: return "showFade";
        default: return "showScaleFade";
    }
}
const char* HideTrigger(ShowDialogType t) {
    switch (t) {
        case ShowDialogType::SCALE: return "hideScale";
        case ShowDialogType::FADE: return "hideFade";
        default: return "hideScaleFade";
    }
}
// Only one dialog answers a back press: the frame it was taken in.
long long g_backKeyFrame = -1;
}  // namespace

// An animator that was already assigned is kept.
void Dialog::Awake() {
    if (!anim) anim = eng::HandleOf(node()->GetComponent<eng::Animator>());
}

void Dialog::Start() {
    if (auto* scaler = node()->GetComponent<eng::CanvasScaler>()) {
        scaler->matchWidthOrHeight = ResolutionFixed3D::CurrentCanvasMatch();
    }
    ShowOverlayBackground(true);
    completeClosedToken_ = onDialogCompleteClosed.Subscribe(lifetime(), [this] { OnDialogCompleteClosed(); });
}

void Dialog::Update() {
    if (!eng::Input::GetKeyDown("escape") || g_backKeyFrame == eng::Time::frameCount) return;
    // With several dialogs visible (OVER_CURRENT), the one on top takes the press.
    auto* dc = DialogController::instance;
    if (dc && dc->current && dc->current.get() != this) return;
    // Marked before closing, so another dialog updated later in this frame cannot take the same
    // press.
    g_backKeyFrame = eng::Time::frameCount;
    Close();
}

void Dialog::Show() {
    if (destroyed()) {
        MyLog::Log("loi null");
        return;
    }
    ++wasShowing;
    // A repeated Show on an active node stops here, but one after Hide finds the node inactive and
    // goes on.
    if (wasShowing > 1 && node()->activeSelf()) return;
    node()->SetActive(true);
    isShowing = true;
    // The opened event depends on an idle animator; without one the dialog appears but neither
    // opening event is raised. A showAnimation of 0 also leaves out the completion event.
    if (anim && IsIdle()) {
        anim->SetTrigger(ShowTrigger(showDialogType));
        onDialogOpened.Raise(this);
        if (showAnimation > 0) Timer::Schedule(this, showAnimation, [this] { DoOpen(); });
    }
}

void Dialog::DoOpen() { onDialogCompleteShowing.Raise(); }

// Clearing isShowing first makes a second Close during the hide animation do nothing. Event order
// varies: with an animation onDialogClosed comes before onDialogCompleteClosed, without one it
// comes after.
void Dialog::Close() {
    if (!isShowing) return;
    isShowing = false;
    if (Sound::instance) Sound::instance->Play(Sound::instance->ui_slider_hide);
    if (anim && IsIdle() && hidingAnimation > 0) {
        anim->SetTrigger(HideTrigger(showDialogType));
        Timer::Schedule(this, hidingAnimation, [this] { DoClose(); });
    } else {
        DoClose();
    }
    ShowOverlayBackground(false);
    onDialogClosed.Raise(this);
}

void Dialog::DoClose() {
    if (onDialogCompleteClosed.HasListeners()) onDialogCompleteClosed.Raise();
    node()->Destroy();
}

// Drops only the dialog's own subscription, made in Start; other listeners stay.
void Dialog::OnDialogCompleteClosed() { onDialogCompleteClosed.Unsubscribe(completeClosedToken_); }

// Raises no closing event and plays no animation.
void Dialog::Hide() {
    node()->SetActive(false);
    isShowing = false;
}

// Also refreshes info with the current state name; without an animator the answer is false and
// info keeps its old value.
bool Dialog::IsIdle() {
    if (!anim) return false;
    info = anim->CurrentStateName();
    return info == "Idle";
}

void Dialog::InitCanvas(int depth) {
    auto* canvas = node()->GetComponent<eng::Canvas>();
    if (!canvas) {
        eng::Log::Error("InitCanvas null");
        return;
    }
    if (auto* cam = eng::Camera::main()) canvas->worldCamera = eng::HandleOf(cam);
    canvas->sortingLayerName = "Dialog";
    // Doubling leaves a free order between neighbouring dialogs: depths 1 and 2 get 2 and 4.
    canvas->sortingOrder = 2 * depth;
}

void Dialog::PlayButton() {
    if (Sound::instance) Sound::instance->PlayButton();
}

void Dialog::ShowOverlayBackground(bool isShow) {
    eng::Image* img = overlayBackground.get();
    if (!img) return;
    float from = isShow ? 0.f : 0.75f, to = isShow ? 0.75f : 0.f;
    img->color.a = from;
    // The handle is looked up at each step, so the fade does nothing once the image is gone.
    eng::Tweens::FromTo<float>([h = overlayBackground](float a) {
        if (auto* i = h.get()) i->color.a = a;
    }, from, to, 0.25f).SetTarget(eng::TargetOf(img));
}

void OkDialog::OnOkClick() {
    PlayButton();
    onOkClick.Raise();
    PlayButton();
    Close();
}

void YesNoDialog::OnYesClick() {
    onYesClick.Raise();
    PlayButton();
    Close();
}

void YesNoDialog::OnNoClick() {
    onNoClick.Raise();
    PlayButton();
    Close();
}

// The base Start must still run, since it fades in the overlay and fits the canvas scaler.
void QuitGameDialog::Start() {
    YesNoDialog::Start();
    onYesClick.Subscribe(lifetime(), [this] { Quit(); });
}

void QuitGameDialog::Quit() { eng::Engine::Instance().Quit(); }

/*
 * Connects each engine button's click to the virtual OnButtonClick, so a subclass changes its
 * action by overriding that method alone. Toggles take their first state in Start through
 * IsOn(bool), which only redraws; a click goes through ClickAndFlip, after which the subclass acts
 * on the new isOn. Navigation buttons hand their stored settings to the scene loader, the dialog
 * controller or the browser. RoundButtonClick stands apart and only animates its node's scale on
 * press and release.
 */
#include "foundation/MyButton.h"

#include "platform/browser/Browser.h"

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsScene.h"
#include "foundation/DialogController.h"
#include "foundation/MyLog.h"
#include "foundation/Music.h"
#include "foundation/Prefs.h"
#include "foundation/Sound.h"
#include "online/FirebaseAnalyticsController.h"
#include "shell/iOSHapticFeedback.h"

namespace {
// Index of the scene in which ButtonGotoScene does not load anything.
constexpr int kGameplayScene = 2;
void PlayClick() {
    if (Sound::instance) Sound::instance->PlayButton(Sound::Button::Default);
}
}  // namespace

void MyButton::Start() {
    button = eng::HandleOf(node()->GetComponent<eng::Button>());
    // Tied to this component's lifetime, and the call is virtual, so the most derived
    // OnButtonClick runs. A subclass that overrides Start must call this one or its clicks go
    // unheard.
    if (button) button->onClick.Subscribe(lifetime(), [this] { OnButtonClick(); });
}

void MyButton::OnButtonClick() { PlayClick(); }

// --- Two-state pictures and stored switches ---

void TButton::IsOn(bool value) {
    isOn = value;
    UpdateButtons();
}

void TButton::UpdateButtons() {
    // Looked up on first need, because IsOn may be called before anyone has assigned the image.
    if (!buttonImage) buttonImage = eng::HandleOf(node()->GetComponent<eng::Image>());
    if (buttonImage) buttonImage->sprite = isOn ? on : off;
    if (auto* t = track.get()) t->color = isOn ? trackOn : trackOff;
    // With knobSide 20 the knob sits at x = 20 when on and -20 when off; y is untouched.
    if (auto* k = knob.get()) k->anchoredPosition.x = isOn ? knobSide : -knobSide;
}

void TButton::UseHaptic() { iOSHapticFeedback::Instance()->UseHaptic(); }

void TButton::ClickAndFlip() {
    // Qualified on purpose: a plain call would dispatch to the subclass's override, which calls
    // ClickAndFlip again without end.
    MyButton::OnButtonClick();
    isOn = !isOn;
    UpdateButtons();
}

void TButton::OnButtonClick() { ClickAndFlip(); }

void ButtonSoundToggle::Start() {
    MyButton::Start();
    // Without a Sound instance the state comes from the same key that the click below writes in
    // that case.
    IsOn(Sound::instance ? Sound::instance->IsEnabled() : CPlayerPrefs::GetBool("sound_enabled", true));
}

void ButtonSoundToggle::OnButtonClick() {
    ClickAndFlip();
    UseHaptic();
    if (Sound::instance)
        Sound::instance->SetEnabled(isOn);
    else
        CPlayerPrefs::SetBool("sound_enabled", isOn);
}

void ButtonMusicToggle::Start() {
    MyButton::Start();
    IsOn(Music::IsEnabled());
}

void ButtonMusicToggle::OnButtonClick() {
    ClickAndFlip();
    // Passing true makes the running music start or stop at once. Without an instance only the
    // switch is stored, under the key Music::IsEnabled reads.
    if (Music::instance)
        Music::instance->SetEnabled(isOn, true);
    else
        CPlayerPrefs::SetBool("music_enabled", isOn);
    UseHaptic();
}

void ButtonHapticFeedBackToggle::Start() {
    IsOn(iOSHapticFeedback::Instance()->IsEnableHapticFeedBack());
    MyButton::Start();
}

void ButtonHapticFeedBackToggle::OnButtonClick() {
    ClickAndFlip();
    // Set before the haptic call below, so that call comes after the new state is in place.
    iOSHapticFeedback::Instance()->SetEnabledHapticFeedback(isOn);
    UseHaptic();
}

void ButtonNotificationToggle::Start() {
    MyButton::Start();
    IsOn(Prefs::isShowNoti());
}

void ButtonNotificationToggle::OnButtonClick() {
    ClickAndFlip();
    UseHaptic();
}

void ButtonLevelHardToggle::Start() {
    MyButton::Start();
    IsOn(CUtils::IsModeLevelHard());
}

void ButtonLevelHardToggle::OnButtonClick() {
    ClickAndFlip();
    CUtils::SetModeLevelHard(isOn);
    UseHaptic();
}

// --- Navigation ---

void ButtonGotoScene::OnButtonClick() {
    MyButton::OnButtonClick();
    PlayClick();
    iOSHapticFeedback::Instance()->UseHaptic();
    // In the gameplay scene a click still gives its sound and haptic but does not change scene.
    if (eng::SceneManager::GetActiveSceneIndex() != kGameplayScene)
        CUtils::LoadScene(sceneIndex, useScreenFader, false, false);
}

void ButtonGotoScene::Update() {
    if (!useKeyCode || keyCode.empty() || !eng::Input::GetKeyDown(keyCode)) return;
    // While a dialog is showing, the key is ignored here, so one press does not also leave the
    // scene behind it.
    if (DialogController::instance && DialogController::instance->IsDialogShowing()) return;
    OnButtonClick();
}

void ButtonOpenDialog::OnButtonClick() {
    // The base click is not called, so this button plays no click sound itself; on the daily scene
    // it skips the haptic too.
    if (!isOnSceneDaily) iOSHapticFeedback::Instance()->UseHaptic();
    if (dialogType == DialogType::Shop && FirebaseAnalyticsController::instance) {
        // The placement is set before OpenShop() so that it is already there when the shop opening
        // is reported.
        FirebaseAnalyticsController::instance->SalePlacementIAP = "shop";
        FirebaseAnalyticsController::instance->OpenShop();
    }
    if (DialogController::instance) DialogController::instance->ShowDialog(dialogType, dialogShow);
}

void ButtonPlay::OnButtonClick() {
    MyButton::OnButtonClick();
    CUtils::LoadScene(gotoIndex, useScreenFader, false, false);
}

void ButtonRate::OnButtonClick() {
    MyButton::OnButtonClick();
    CUtils::RateGame();
}

void ButtonSetting::OnButtonClick() {
    MyButton::OnButtonClick();
    if (DialogController::instance) DialogController::instance->ShowDialog(DialogType::Setting, DialogShow::REPLACE_CURRENT);
}

std::string ButtonMoreGames::DeveloperPageUrl() { return storeHost + "/store/apps/developer?id=Halvorex"; }

void ButtonMoreGames::OnButtonClick() {
    MyButton::OnButtonClick();
    std::string url = DeveloperPageUrl();
    // Keeps the last address passed to the browser readable from outside, even with logging off.
    lastOpened = url;
    MyLog::Log("[Button] open " + url);
    plat::Browser::Open(url);
}

// --- Bounce ---

void RoundButtonClick::Bounce(float to) {
    eng::Node* n = node();
    // A quick release can arrive while the press bounce still runs; ending that one keeps two
    // tweens from writing the same scale.
    eng::Tweens::KillTweensOf(n);
    // Goes to the given scale and back to 1, each leg lasting timeScale: at .1 a press runs 1, .9,
    // 1 in .2 seconds. The target lets KillTweensOf find the whole sequence.
    eng::Tweens::Sequence(eng::Tweens::Scale(n, to, timeScale), eng::Tweens::Scale(n, 1.f, timeScale))
        .SetTarget(eng::TargetOf(n));
}

void RoundButtonClick::OnPointerDown(eng::PointerEventData&) { Bounce(.9f); }
void RoundButtonClick::OnPointerUp(eng::PointerEventData&) { Bounce(1.1f); }
void RoundButtonClick::OnDestroy() { eng::Tweens::KillTweensOf(node()); }

/*
 * Keeps the spin button in step with the connection and the number of spins held, and plays the
 * tick of a turning wheel. Two event subscriptions, held while the component is enabled, lead to
 * HandleInternetConnectionChanged and UpdateNumHint, and Start sends the first state down the same
 * path. A press checks the connection once more, then goes to the level's start chain if there is
 * one, or else to the dialog controller.
 */
#include "events/SpinButtonHome.h"

#include "engine/ui/Text.h"
#include "engine/web/WebConfig.h"
#include "events/LuckySpinDialog.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/ConfigController.h"
#include "foundation/Const.h"
#include "foundation/DialogController.h"
#include "foundation/Prefs.h"
#include "foundation/Sound.h"
#include "foundation/Toast.h"
#include "level/LevelStartChain.h"
#include "level/MainController.h"
#include "localisation/DataMultiLanguage.h"
#include "localisation/LanguageControl.h"
#include "modes/MiniGameDialog.h"
#include "shell/HomeController.h"

namespace {
int LevelNumber() { return ConfigController::instance ? ConfigController::instance->GetLevelMaxReached() + 1 : 1; }
bool Reachable() { return eng::WebConfig::IsReachable(); }
}  // namespace

void SpinButtonHome::OnEnable() {
    // The tokens let OnDisable drop exactly these handlers; without that, enabling the button
    // again would run each handler twice per event.
    netToken_ = OnInternetConnectionChanged.Subscribe(lifetime(), [this](bool c) { HandleInternetConnectionChanged(c); });
    spinToken_ = LuckySpinDialog::OnNumSpinChange.Subscribe(lifetime(), [this] { UpdateNumHint(); });
}

void SpinButtonHome::OnDisable() {
    OnInternetConnectionChanged.Unsubscribe(netToken_);
    LuckySpinDialog::OnNumSpinChange.Unsubscribe(spinToken_);
}

void SpinButtonHome::Start() {
    int level = LevelNumber();
    if (level < Const::LEVEL_UNLOCK_SPIN) {
        node()->SetActive(false);
        return;
    }
    // At exactly the unlock level the flag is left alone; it is set here for players already past
    // it.
    if (level > Const::LEVEL_UNLOCK_SPIN && !CUtils::IsFirstShowSpin()) CUtils::SetFirstShowSpin(true);
    HandleInternetConnectionChanged(Reachable());
}

void SpinButtonHome::UpdateNumHint() {
    int spins = Prefs::NumLuckySpin();
    eng::Node* badge = numHint && numHint->node()->parent() ? numHint->node()->parent() : nullptr;
    if (spins <= 0) {
        if (badge) badge->SetActive(false);
        return;
    }
    if (badge) badge->SetActive(true);
    // 9 spins read "9" and 10 read "9+", so the badge never holds more than two characters.
    if (auto* t = numHint.get()) t->text = spins >= 10 ? "9+" : std::to_string(spins);
    if (auto* home = HomeController::instance) home->LoadAnimSpin();
    else if (auto* mc = MainController::instance) mc->LoadAnimSpin();
}

void SpinButtonHome::HandleInternetConnectionChanged(bool isConnected) {
    connected_ = isConnected;
    if (auto* n = on.get()) n->SetActive(isConnected);
    if (auto* n = off.get()) n->SetActive(!isConnected);
    // Going offline leaves the badge as it was; coming back online refreshes it.
    if (isConnected) UpdateNumHint();
}

void SpinButtonHome::OnSpinHomeButtonClick() {
    if (!Reachable()) {
        if (Toast::instance)
            Toast::instance->ShowMessage(DataMultiLanguage::Get("toast_no_internet_to_spin", LanguageControl::CurrentId()),
                                         1.5f);
        return;
    }
    // On the gameplay screen its spin tutorial hint may take the press.
    if (auto* chain = LevelStartChain::instance) {
        chain->ShowLuckySpinDialog();
        return;
    }
    if (auto* dc = DialogController::instance) dc->ShowDialog(DialogType::LuckySpin, DialogShow::REPLACE_CURRENT);
}

void HapticColliderReward::OnTriggerEnter2D(eng::Collider2D& other) {
    if (other.node()->tag != TICK_TAG) return;
    auto* dc = DialogController::instance;
    if (!dc) return;
    bool sound = false;
    // The lucky spin dialog is asked first, the mini game dialog when that is absent. With
    // neither, the tick stays silent.
    if (auto* spin = dc->GetLuckySpinDialog()) sound = spin->HasSound();
    else if (auto* mini = dc->GetMiniGameDialog()) sound = mini->HasSound();
    if (sound && Sound::instance) Sound::instance->Play(Sound::Others::Spin);
}

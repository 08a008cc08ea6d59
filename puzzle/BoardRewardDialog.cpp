/*
 * Shows a dialog that offers a rewarded video for a letter in a cell, with a box to tick against
 * being asked again. Register makes Build known as a template and enters it for the dialog
 * controller; Build then creates the nodes and wires the buttons. The tick is kept only in the
 * toggle until Close writes it to the preferences.
 */
#include "puzzle/BoardRewardDialog.h"

#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/DialogController.h"
#include "foundation/DialogViews.h"
#include "foundation/UiKit.h"
#include "level/MainController.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/Prefs.h"
#include "online/RewardedButton.h"

void ReawardInCellDialog::Start() {
    Dialog::Start();
    // Each showing starts unticked, and setting it this way does not fire the toggle's listeners.
    if (toggleIsOn) toggleIsOn->SetIsOnWithoutNotify(false);
}

void ReawardInCellDialog::Close() {
    if (toggleIsOn && toggleIsOn->isOn()) {
        // Written before ChangingStateCell, so code run from there reads the new choice. An
        // unticked box writes nothing.
        Prefs::IsDontShowAgainLetterInCell(true);
        if (MainController::instance) MainController::instance->ChangingStateCell();
    }
    Dialog::Close();
}

namespace {
void Build(eng::Node& root) {
    auto* d = root.AddComponent<ReawardInCellDialog>();
    // The height also places the watch button: -520 / 2 + 70 = -190.
    eng::Vec2 size{560, 520};
    auto shell = DialogViews::BuildShell(root, *d, size, UiKit::Tr("rw_in_cell_title"), UiKit::Tr("rw_in_cell_message"));
    // A player who does not want the video leaves without it.
    DialogViews::CloseButton(shell.panel, size, d);
    eng::Node* row = UiKit::Box("DontShow", shell.panel, {420, 60}, {0, -90});
    eng::Node* box = UiKit::Box("Box", row, {48, 48}, {-180, 0});
    UiKit::AddImage(box, "panel_small", eng::Color::White());
    eng::Node* mark = UiKit::Box("Check", box, {40, 40});
    auto* check = UiKit::AddImage(mark, "check", UiKit::Palette::Green);
    // Lets a tap on the mark reach the box beneath it, which holds the toggle.
    check->raycastTarget = false;
    auto* toggle = box->AddComponent<eng::Toggle>();
    toggle->graphic = eng::HandleOf<eng::Graphic>(check);
    UiKit::Label("Label", row, UiKit::Tr("rw_in_cell_hide"), 30, {340, 50}, {30, 0}, UiKit::Palette::Body, eng::TextAnchor::MiddleLeft);
    d->toggleIsOn = eng::HandleOf(toggle);
    auto self = eng::HandleOf(d);
    // Watch: the dialog closes (keeping the player's choice) and the video of the letter starts.
    auto* watch = UiKit::MakeButton("WatchButton", shell.panel, UiKit::Tr("rw_in_cell_watch"), {220, 84},
                                    {0, -size.y / 2 + 70}, UiKit::Palette::Green);
    auto* video = watch->node()->AddComponent<RewardedButton>();
    video->videoRewardType = VideoRewardType::CELL_HINT_REWARD;
    // Handles are captured because closing may destroy the nodes; the video button is therefore
    // tested after Close, not before.
    watch->onClick.Subscribe([self, v = eng::HandleOf(video)] {
        if (self) self->Close();
        if (v) v->OnClick();
    });
}
}  // namespace

void ReawardInCellDialog::Register() {
    // Repeated calls are harmless: the template is registered once and a filled slot is kept.
    // Without a controller only the template is registered, so the slot needs a later call.
    if (!eng::Templates::Has(TEMPLATE)) eng::Templates::Register(TEMPLATE, Build);
    if (DialogController::instance && DialogController::instance->baseDialogs[int(DialogType::RewardIncellDialog)].empty())
        DialogController::instance->baseDialogs[int(DialogType::RewardIncellDialog)] = TEMPLATE;
}

/*
 * Builds the VIP introduction dialog from a registered template; Start writes the Prefs flags as
 * soon as it opens, so they are set even if the player leaves without pressing the button.
 */
#include "modes/VipPuzzleIntro.h"

#include "engine/Engine.h"
#include "foundation/CUtilsScene.h"
#include "foundation/DialogViews.h"
#include "foundation/Prefs.h"
#include "foundation/UiKit.h"

namespace {
constexpr int kVipSelectScene = 6;
}

void VipPuzzleIntro::Start() {
    Dialog::Start();
    Show();
    // A value other than 0 in one of the three counts as progress on the VIP track.
    bool progress = Prefs::unlockedWorldVipPuzzle() != 0 || Prefs::unlockedSubWorldVipPuzzle() != 0 ||
                    Prefs::unlockedLevelVipPuzzle() != 0;
    if (progress) Prefs::isShowGuildeVipPuzzle(true);
    if (!Prefs::IsShowIntrolVipPuzzle()) Prefs::IsShowIntrolVipPuzzle(true);
}

void VipPuzzleIntro::OnLetsGo() {
    Close();
    CUtils::LoadScene(kVipSelectScene, true);
}

void VipPuzzleIntro::RegisterTemplate() {
    if (eng::Templates::Has(TEMPLATE)) return;
    eng::Templates::Register(TEMPLATE, [](eng::Node& root) {
        auto* dialog = root.AddComponent<VipPuzzleIntro>();
        dialog->dialogType = DialogType::VipPuzzleIntro;
        auto shell = DialogViews::BuildShell(root, *dialog, {600, 560}, UiKit::Tr("vip_puzzle_title"),
                                             UiKit::Tr("vip_intro_message"));
        // The button holds a handle rather than a pointer, so a press after the dialog is gone
        // does nothing.
        UiKit::MakeButton("LetsGo", shell.content, UiKit::Tr("let_go"), {280, 90}, {0, -190}, UiKit::Palette::Orange,
                          [d = eng::HandleOf(dialog)] {
                              if (d) d->OnLetsGo();
                          });
    });
}

/*
 * Shows what the backup holds and, on a tap, asks the backup store to restore it. The answer comes
 * back later through a callback, which shows a toast and closes the dialog; on success it also
 * updates the level records and loads scene 1 after a short delay.
 */
#include "foundation/RestoreDataDialog.h"

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/CUtilsScene.h"
#include "foundation/ConfigController.h"
#include "foundation/DataBackupIOS.h"
#include "foundation/DialogController.h"
#include "foundation/Timer.h"
#include "foundation/Toast.h"
#include "online/BIManager.h"
#include "foundation/UiKit.h"

namespace {
// The widget's own text is a format with one placeholder.
std::string Format(const std::string& pattern, const std::string& value) {
    // Only the first "{0}" is replaced: "Level {0}" with "7" gives "Level 7". A pattern without it
    // comes back unchanged.
    auto at = pattern.find("{0}");
    return at == std::string::npos ? pattern : pattern.substr(0, at) + value + pattern.substr(at + 3);
}
}  // namespace

void RestoreDataDialog::Start() {
    Dialog::Start();
    if (auto* b = loadButton.get()) {
        // Drops handlers already on the button, so one tap runs OnRestore once.
        b->onClick.Clear();
        b->onClick.Subscribe(lifetime(), [this] { OnRestore(); });
    }
    // The stored level counts from zero, so 4 is shown as 5.
    if (auto* t = levelText.get()) t->text = Format(t->text, std::to_string(DataBackupIOS::GetLevel() + 1));
    if (auto* t = goldText.get()) t->text = Format(t->text, std::to_string(DataBackupIOS::GetGold()));
}

void RestoreDataDialog::OnRestore() {
    PlayButton();
    // The callback holds a handle, not this: if the dialog is gone when the answer comes, nothing
    // is called.
    DataBackupIOS::RestoreData([h = eng::HandleOf(this)](bool ok) {
        if (auto* d = h.get()) d->OnRestoreDone(ok);
    });
}

void RestoreDataDialog::OnRestoreDone(bool success) {
    if (!success) {
        if (Toast::instance) Toast::instance->ShowMessage(UiKit::Tr("restore_toast_fail"), 1.5f);
        Close();
        return;
    }
    if (Toast::instance) Toast::instance->ShowMessage(UiKit::Tr("restore_toast_success"), 1.5f);
    Close();
    if (ConfigController::instance) ConfigController::instance->UpdateLevelMaxReached();
    BIManager::PostLevelMaxProfileToDB();
    // On the manager, which outlives this dialog's close animation.
    eng::Component* owner = DialogController::instance ? static_cast<eng::Component*>(DialogController::instance) : this;
    Timer::Schedule(owner, 0.2f, [] {
        if (ConfigController::instance) ConfigController::instance->IsShowingTutorialLevelOne = false;
        CUtils::LoadScene(1, false, false, false);
    });
}

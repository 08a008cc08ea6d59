#include "shell/DialogControllerNew.h"

#include "foundation/CPlayerPrefs.h"

void DialogControllerNew::SaveData(bool maybeDelay) {
    if (!maybeDelay) {
        CPlayerPrefs::Save();
    } else if (!onSaveData) {
        onSaveData = true;
        CPlayerPrefs::Save();
    } else {
        CancelInvoke("DelaySaveData");
        Invoke("DelaySaveData", 2.f, [this] { DelaySaveData(); });
    }
}

void DialogControllerNew::DelaySaveData() {
    onSaveData = false;
    CPlayerPrefs::Save();
}

void DialogControllerNew::ShowDialogSomeThinkWrong() { dialogSomeThinkWrongActive = true; }

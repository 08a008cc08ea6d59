#include "shell/DialogControllerNew.h"

#include "foundation/CPlayerPrefs.h"

void DialogControllerNew::SaveData(bool maybeDelay) {
    if (!maybeDelay || !onSaveData) {
        if (maybeDelay) onSaveData = true;
        CPlayerPrefs::Save();
        return;
    }
    // Timed flush comes with the scheduler.
    DelaySaveData();
}

void DialogControllerNew::DelaySaveData() {
    onSaveData = false;
    CPlayerPrefs::Save();
}

void DialogControllerNew::ShowDialogSomeThinkWrong() { dialogSomeThinkWrongActive = true; }

// Seam of the day-cycle keeper: the store flushes and the "something went wrong" panel that the
// foundation calls so far.
#pragma once

class DialogControllerNew {
public:
    static inline DialogControllerNew* instance = nullptr;

    DialogControllerNew() { if (!instance) instance = this; }
    ~DialogControllerNew() { if (instance == this) instance = nullptr; }
    DialogControllerNew(const DialogControllerNew&) = delete;
    DialogControllerNew& operator=(const DialogControllerNew&) = delete;

    // false: flush now. true: the first request flushes now, later ones 2 s after the last.
    void SaveData(bool maybeDelay);
    void DelaySaveData();
    // Shows the error panel.
    void ShowDialogSomeThinkWrong();

    bool onSaveData = false;
    bool dialogSomeThinkWrongActive = false;
};

// Seam of the day-cycle keeper: the store flushes and the "something went wrong" panel that the
// foundation calls so far.
#pragma once
#include "engine/Node.h"

class DialogControllerNew : public eng::Component {
public:
    static inline DialogControllerNew* instance = nullptr;

    // false: flush now. true: the first request flushes now, later ones 2 s after the last.
    void SaveData(bool maybeDelay);
    void DelaySaveData();
    // Shows the error panel.
    void ShowDialogSomeThinkWrong();
    void SendRewardCountEvent(); void ShowClaimAdsRewardDialog(); bool claimAdsRewardDialogActive = false;  // DialogControllerNewRewards.cpp

    bool onSaveData = false;
    bool dialogSomeThinkWrongActive = false;

protected:
    void Awake() override { if (!instance) instance = this; }
    void OnDestroy() override { if (instance == this) instance = nullptr; }
};

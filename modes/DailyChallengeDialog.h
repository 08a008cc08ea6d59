// The daily-challenge calendar dialog. Its screen arrives with its subsystem; the settlement
// replays the day after a video.
#pragma once
#include "foundation/Dialog.h"

class DailyChallengeDialog : public Dialog {
public:
    virtual void OnPlayClick(bool isFromAds) { lastFromAds = isFromAds, ++plays; }
    int plays = 0;
    bool lastFromAds = false;
    std::string TypeName() const override { return "DailyChallengeDialog"; }
};

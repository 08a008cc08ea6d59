// The seven-day reward calendar dialog. Its screen arrives with its subsystem; the settlement
// pays and restores its ad buttons.
#pragma once
#include "foundation/Dialog.h"

class DailyRewardDialogV2 : public Dialog {
public:
    virtual void VideoRewarded() { ++rewarded; }
    virtual void ShowAdsButtonWhenClickOpenItem() { ++adsButtonsShown; }
    int rewarded = 0, adsButtonsShown = 0;
    std::string TypeName() const override { return "DailyRewardDialogV2"; }
};

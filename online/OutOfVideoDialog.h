// The in-game bonus offer: coins for a video, or the count-down while none may be offered.
#pragma once
#include "online/VideoOfferDialog.h"

class OutOfVideoDialog : public VideoOfferDialog {
public:
    bool _postImp = false;  // set when the offer is first shown; not read

    void OnVideoClick();
    void CheckPostImp() { _postImp = true; }
    void Close() override;
    std::string TypeName() const override { return "OutOfVideoDialog"; }

protected:
    VideoRewardType OfferType() const override { return VideoRewardType::BONUS_GIFT; }
    bool Offered() const override;
    bool PaceCountDown() const override;
    void ShowOffer() override;
};

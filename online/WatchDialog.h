// The shop's coins-for-a-video offer; it turns into a count-down while no video may be offered.
#pragma once
#include "online/VideoOfferDialog.h"

class RewardedButton;

class WatchDialog : public VideoOfferDialog {
public:
    eng::Handle<RewardedButton> rewardedButton;
    eng::Handle<eng::Node> messageX2;
    eng::Handle<eng::Text> goldBaseText, goldX2Text;
    bool isX2 = false;

    int GetCoinReward() const;
    void Close() override;
    std::string TypeName() const override { return "WatchDialog"; }

protected:
    void Start() override;
    VideoRewardType OfferType() const override { return VideoRewardType::WATCH_VIDEO; }
    bool Offered() const override;
    bool PaceCountDown() const override;
    void ShowOffer() override;
};

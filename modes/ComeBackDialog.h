// The welcome-back gift after a break of two calendar days: 100 coins and a hint, or 200 coins
// and a hint after a rewarded video. While it stays unclaimed the day cycle offers it again.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "foundation/Dialog.h"

namespace eng {
class Button;
class Text;
}  // namespace eng
class RewardedButton;

class ComeBackDialog : public Dialog {
public:
    static constexpr const char* TEMPLATE = "Dialog/ComeBackDialog";

    int goldEarn = 100;
    int numItemEarn = 1;
    eng::Handle<eng::Text> goldText, hintText;
    eng::Handle<eng::Button> claimButton;
    eng::Handle<eng::Text> claimButtonText;
    eng::Handle<eng::Button> claimX2Button;
    eng::Handle<eng::Text> claimX2ButtonText;
    eng::Handle<RewardedButton> rewardedButton;
    std::string btn_off = "panel_small";
    eng::Vec2 size_btn_off{200, 80};
    eng::Handle<eng::Node> posGold;
    int numWatchBonusGift = 0;
    bool _onMoveGold = false;

    void OnClaimClick();
    // The settlement of a paid COME_BACK video.
    virtual void VideoRewarded();
    std::vector<std::pair<std::string, int>> GetVideoRewardValue() const { return {{"random", 1}}; }
    void Close() override;

    int rewarded = 0;  // settlement calls (read by the settlement tests)
    std::string TypeName() const override { return "ComeBackDialog"; }

protected:
    void Start() override;

private:
    void Inert();
};

// The claim dialog after a paid rewarded video: shows what the video paid and, on claim, flies it
// to the header and credits it. It pays once and closes.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "foundation/ConfigController.h"
#include "foundation/Dialog.h"
#include "online/RewardedButton.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

class RewardedVideoDialog : public Dialog {
public:
    // The end-of-level reward of the level just won, as the reward chooser offers it.
    struct EndLevelReward {
        bool earnedBee = false;
        RewardValueType kind = RewardValueType::DEFAULT;
        std::string name = "Coins";
        int amount = 25;
    };
    // Set by the level-play layer; unset reads as the default coin reward.
    static inline std::function<EndLevelReward()> endLevelReward;
    // The end-of-level dialog's hooks: its chapter gold, its gift refresh and its coin landing.
    static inline std::function<int()> endLevelGoldReward;
    static inline std::function<void()> onEndLevelGiftUpdated;
    static inline std::function<void()> onEndChapterGoldMoved;

    std::vector<eng::Handle<eng::Node>> icon_bigs, icon_smalls;
    eng::Handle<eng::Node> shine, light;  // optional
    eng::Handle<eng::Button> buttonClaim;
    eng::Handle<eng::Node> posGold;
    eng::Handle<eng::Text> claim_T, goldText;
    bool _close = false;
    int _goldReward = 0;
    std::string _strReward = "Coins";

    void UpLabel();
    void Claim();
    void AddGift();
    void Close() override;
    std::string TypeName() const override { return "RewardedVideoDialog"; }

protected:
    void Start() override;

private:
    void EndLevelLabel();
    void OweReward();
    void ShowIcon(int index);
    void Finish();
    EndLevelReward reward_;
    std::string grantId_;  // the owed grant this dialog pays
};

// The bonus-gift dialog: after each paid bonus video the box opens a random gift from a bag of
// 100; the video may be watched again while the shared daily cap allows, else "THANKS!" closes it.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "foundation/Dialog.h"
#include "foundation/MonoUtils.h"

namespace eng {
class Animator;
class Button;
class Text;
}  // namespace eng

class BonusGiftDialog : public Dialog {
public:
    eng::Handle<eng::Node> content;  // the gift box
    eng::Handle<eng::Button> closeRewardClaim;
    eng::Handle<eng::Node> rewardClaim;  // the claim panel
    eng::Handle<eng::Animator> giftAnimator;
    eng::Handle<eng::Text> textReward;
    eng::Handle<eng::Node> videoIcon;
    eng::Handle<eng::Button> reWatchButton;  // carries a RewardedButton
    float openGift = 1.f;                     // length of the opening clip
    eng::Handle<eng::Node> posFly;
    std::vector<eng::Handle<eng::Node>> hintItem, pickUpItem, powUpItem, beeItem, coinItem;

    virtual void OpenRewardClaim();
    void OpenGift();
    // Writes the drawn gift down as owed (the video paid for it).
    void OweGift(int id);
    void HandleReWatchButton();
    void CloseRewardClaim();
    std::vector<std::pair<std::string, int>> GetVideoRewardValue() const { return {{"random", 1}}; }
    void Close() override;

    // The gift bag: 10 x id 0, 20 x 1, 20 x 2, 20 x 3, 9 x 4, 8 x 5, 9 x 6, 4 x 7, shuffled twice,
    // rebuilt every 100 draws. Ids 0-2 are coins, 3 hint, 4 pick-up, 5 power-up, 6-7 bees.
    static int GetRandomItemReward();
    // "x" + amount into `text`; amount [40, 50, 80, 1, 1, 1, 2, 4][id] and its flying kind.
    static void ChangeItemToTextAndValue(int id, std::string& text, int& amount, ItemFly& kind);
    static void ResetGiftBag();

    int lastGiftId = -1;
    std::string grantId_;  // the owed gift of the video being opened
    std::string TypeName() const override { return "BonusGiftDialog"; }

protected:
    void Start() override;
    void Update() override {}  // the back key does not close the gift
    void OnDestroy() override;

private:
    void ShowGiftIcons(int id);
    void Grant(int id);
    bool closing_ = false;
};

// The look of the end-of-level reward button: its sprite, "GET" + amount, the icon of the offered
// reward (or the bee) and the 5-second-mode bubbles. Gameplay scene only.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

class UIRewardedButton : public eng::Component {
public:
    // The reward chooser's button sprite; set by the level-play layer.
    static inline std::function<std::string()> buttonSprite;

    eng::Handle<eng::Text> txt_reward;
    eng::Handle<eng::Image> img_btn_reward;
    std::vector<eng::Handle<eng::Node>> lstObjs;  // by RewardValueType
    eng::Handle<eng::Node> bubble5sGold, bubble5sOther, beeObj;
    bool _isReward5s = false;

    void UpdateUI();
    std::string TypeName() const override { return "UIRewardedButton"; }

protected:
    void Start() override { UpdateUI(); }
};

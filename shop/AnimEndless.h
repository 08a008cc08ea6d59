// Seam until the shop lands: the endless-reward strip as the session keeper opens it. The shop
// gives it its look and its claim (which calls DialogControllerNew::CloseEndLessReward).
#pragma once
#include <functional>
#include <vector>

#include "engine/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "foundation/ConfigController.h"

class AnimEndless : public eng::Cloneable<AnimEndless> {
public:
    std::vector<TypeReward> typeRewards;
    std::vector<int> golds;
    eng::Handle<eng::CanvasGroup> currentDialog;  // the dialog's screen group, or none
    std::function<void()> callback;

    void Init(std::vector<TypeReward> rewards, std::vector<int> amounts) {
        typeRewards = std::move(rewards);
        golds = std::move(amounts);
    }
    std::string TypeName() const override { return "AnimEndless"; }
};

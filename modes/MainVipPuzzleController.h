// The VIP gameplay controller. Until it lands this is what the foundation calls: the instance and
// the in-cell rewarded letter.
#pragma once
#include "engine/Node.h"

class MainVipPuzzleController : public eng::Component {
public:
    static inline MainVipPuzzleController* instance = nullptr;

    virtual void ShowHintRewardInCell() { ++hintRewards; }
    virtual void ShowReward5SInCell(eng::Node* cellPos) {
        if (cellPos) ++rewardOffers;
    }
    int hintRewards = 0, rewardOffers = 0;
    std::string TypeName() const override { return "MainVipPuzzleController"; }

protected:
    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};

// The gameplay controller. Until it lands this is what the foundation calls: the instance, the
// in-cell rewarded letter and the "a word of the level was found" flag.
#pragma once
#include "engine/Node.h"

class MainController : public eng::Component {
public:
    static inline MainController* instance = nullptr;
    bool HasOpenWord = false;

    virtual void ShowHintRewardInCell() { ++hintRewards; }
    virtual void ShowReward5SInCell(eng::Node* cellPos) {
        if (cellPos) ++rewardOffers;
    }
    int hintRewards = 0, rewardOffers = 0;
    std::string TypeName() const override { return "MainController"; }

protected:
    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};

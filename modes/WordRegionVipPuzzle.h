// The VIP crossword board. Until it lands: the instance and the pick of the in-cell reward cell.
#pragma once
#include <functional>

#include "engine/Node.h"

class WordRegionVipPuzzle : public eng::Component {
public:
    static inline WordRegionVipPuzzle* instance = nullptr;
    // The board's candidate cells; null when none qualifies.
    std::function<eng::Node*()> pickRewardCell;
    virtual eng::Node* CellHasReward() { return pickRewardCell ? pickRewardCell() : nullptr; }
    std::string TypeName() const override { return "WordRegionVipPuzzle"; }

protected:
    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};

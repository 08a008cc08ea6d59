// The crossword board. Until it lands: the instance and the pick of the in-cell reward cell.
#pragma once
#include <functional>

#include "engine/Node.h"

class WordRegion : public eng::Component {
public:
    static inline WordRegion* instance = nullptr;
    // The board's candidate cells; null when none qualifies.
    std::function<eng::Node*()> pickRewardCell;
    virtual eng::Node* CellHasReward() { return pickRewardCell ? pickRewardCell() : nullptr; }
    std::string TypeName() const override { return "WordRegion"; }

protected:
    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};

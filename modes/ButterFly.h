// The flying butterfly of the daily challenge: on arrival it shrinks away with the coin sound,
// refreshes the daily progress label and is removed.
#pragma once
#include <functional>

#include "engine/Node.h"
#include "foundation/MonoUtils.h"

class ButterFly : public eng::Cloneable<ButterFly>, public IMoveComplete {
public:
    eng::Handle<eng::Node> root;
    bool endFly = false;
    int valueCore = 0;

    // The daily screen's progress label refresh.
    static inline std::function<void(ButterFly&)> onRefreshProgress;

    void OnMoveComplete() override;
    std::string TypeName() const override { return "ButterFly"; }
};

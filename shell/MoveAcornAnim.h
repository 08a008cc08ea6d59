// The coin burst: coins appear at the source, burst to random points around it, then fly to
// the target one after the other, calling back at each arrival and after the last one.
#pragma once
#include <functional>
#include <string>

#include "engine/Math.h"
#include "engine/Node.h"

class MoveAcornAnim : public eng::Component {
public:
    float burstTime = .3f;
    float flyTime = .4f;
    float firstGap = .02f;
    std::string coinSprite = "coin";

    // Each burst keeps its own count, so overlapping bursts each get their own last coin.
    void MoveGolds(eng::Vec3 fromPosition, eng::Vec3 toPosition, int numAcornsPram,
                   std::function<void()> onMoveItemEnded, std::function<void()> onMoveItemsDone);

    int CoinsInFlight() const { return inFlight_; }
    std::string TypeName() const override { return "MoveAcornAnim"; }

private:
    int inFlight_ = 0;
};

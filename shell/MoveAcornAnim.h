// The reward flight behind every coin burst: items pop out of a start point into a ring around
// it, phase by phase, then fly one after another into the target (the coin counter), faster as
// more of them come. A light glows at the start point until the last item leaves.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Routine.h"

// An item that acts when it reaches the flight's target (removes or recycles itself).
class IMoveableObject {
public:
    virtual ~IMoveableObject() = default;
    virtual void OnMoveComplete() = 0;
};

// The default flying coin: it shrinks away where it lands.
class FlyingCoin : public eng::Component, public IMoveableObject {
public:
    void OnMoveComplete() override;
    std::string TypeName() const override { return "FlyingCoin"; }
};

class MoveAcornAnim : public eng::Component {
public:
    using Callback = std::function<void()>;
    using ItemCallback = std::function<void(eng::Node*)>;

    // The flying item and the start light, made under the component (defaults: a coin, a glow).
    std::function<eng::Node*(eng::Node* parent)> flyingItem, startLight;
    eng::Handle<eng::Node> targetTransform;
    float stage1Duration = 0.3f;
    float stage2Duration = 0.4f;
    float delayTime = 0.02f;
    int numAcorns = 20;
    float innerRadius = 2;
    float outerRadius = 4;
    int numAcornInAPhase = 6;
    float decreaseTimeAmountAfterEachPhase = 0.02f;
    float minScale = 0.4f, maxScale = 1;
    float defaultDelayTime = 0.1f;
    float curStage1Duration = 0.3f, curStage2Duration = 0.4f, curDelayTime = 0.02f;

    void MoveAcorn(eng::Vec3 fromPosition, eng::Vec3 toPosition, int numAcornsPram, Callback itemCallback = {},
                   Callback callBack = {}, ItemCallback onItemInited = {}, ItemCallback onItemStage1Ended = {});
    void MoveGolds(eng::Vec3 fromPosition, eng::Vec3 toPosition, int numAcornsPram, Callback onMoveItemEnded,
                   Callback onMoveItemsDone);
    void BtnPlay2();

    // Burst points for `numAcorns` items around `fromPosition`, shuffled within each phase.
    void GenerateRandomAcornPositions(eng::Vec3 fromPosition, std::vector<eng::Vec3>& list) const;
    eng::Vec3 GetOuterTargetPosition(eng::Vec3 startPosition, float rdAngle) const;
    eng::Node* SpawnFlyAcorn(eng::Vec3 fromPosition);

    int CoinsInFlight() const { return inFlight_; }
    std::string TypeName() const override { return "MoveAcornAnim"; }

protected:
    void Start() override;

private:
    struct Flight;
    eng::Routine Play(std::shared_ptr<Flight> f);
    void EndBurst(const std::shared_ptr<Flight>& f, eng::Handle<eng::Node> item, int i, int phaseSize, bool fullPhase);
    int inFlight_ = 0;
};

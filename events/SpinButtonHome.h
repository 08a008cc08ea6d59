// The spin button of the home and gameplay screens, with its badge of spins held; and the tick of
// a turning wheel, one sound each time a "PointInSpin" collider enters the trigger.
#pragma once
#include <functional>

#include "engine/Event.h"
#include "engine/Node.h"
#include "engine/world/Collider2D.h"

namespace eng {
class Text;
}

class SpinButtonHome : public eng::Component {
public:
    eng::Handle<eng::Node> on, off;  // looks when online and offline
    eng::Handle<eng::Text> numHint;  // the badge text; its parent is the badge

    // Connectivity changes, raised by the app shell's connection watcher.
    static inline eng::Event<bool> OnInternetConnectionChanged;

    void UpdateNumHint();
    void HandleInternetConnectionChanged(bool isConnected);
    void OnSpinHomeButtonClick();

    std::string TypeName() const override { return "SpinButtonHome"; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    eng::Event<bool>::Token netToken_ = 0;
    eng::Event<>::Token spinToken_ = 0;
    bool connected_ = true;
};

class HapticColliderReward : public eng::Component, public eng::ITriggerHandler2D {
public:
    static constexpr const char* TICK_TAG = "PointInSpin";
    void OnTriggerEnter2D(eng::Collider2D& other) override;
    std::string TypeName() const override { return "HapticColliderReward"; }
};

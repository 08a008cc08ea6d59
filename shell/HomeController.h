// The home screen controller. Until it lands: the instance (home scene only) and the "new"
// badge of its settings button.
#pragma once
#include "engine/Node.h"

class HomeController : public eng::Component {
public:
    static inline HomeController* instance = nullptr;
    eng::Handle<eng::Node> newSetting;
    std::string TypeName() const override { return "HomeController"; }

protected:
    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};

// Seam of the background controller: its cameras, as the scene controllers and the screen
// adaptation use them.
#pragma once
#include "engine/Node.h"

class BackGroundController : public eng::Component {
public:
    static inline BackGroundController* Instance = nullptr;
    eng::Handle<eng::Node> camMain, camRenBgCur, camRenBGNext;
    std::string TypeName() const override { return "BackGroundController"; }

protected:
    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};

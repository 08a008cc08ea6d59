// Seam of the background controller: its cameras, as the scene controllers and the screen
// adaptation use them.
#pragma once
#include "engine/Node.h"
#include "engine/world/Camera.h"

class BackGroundController : public eng::Component {
public:
    static inline BackGroundController* Instance = nullptr;
    eng::Handle<eng::Camera> camMain, camRenBgCur, camRenBGNext;

    // Both background render cameras to the class's camera size times the canvas factor.
    void InitCamOrthographicSize(float ratioCanvas);
    std::string TypeName() const override { return "BackGroundController"; }

protected:
    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};

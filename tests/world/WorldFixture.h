#pragma once
#include "engine/world/Camera.h"
#include "ui/UiFixture.h"

// The UI test world plus a main camera of size 6.4 (100 px per unit) at the origin.
class WorldTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        eng::Node* n = eng::Node::Create("Main Camera");
        n->tag = "MainCamera";
        camera = n->AddComponent<eng::Camera>();
        camera->orthographicSize = 6.4f;
    }
    eng::Camera* camera = nullptr;
};

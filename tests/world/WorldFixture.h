#pragma once
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/input/Screen.h"
#include "engine/ui/SortingLayer.h"
#include "engine/ui/UiSystem.h"
#include "engine/world/Camera.h"

// An empty world on a 720x1280 screen with a main camera of size 6.4 (100 px per unit) at the origin.
class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Engine::Reset();
        eng::UiSystem::Install();
        eng::UiSystem::Reset();
        eng::Screen::SetSize(720, 1280);
        eng::SortingLayer::ResetToDefaults();
        eng::Node* n = eng::Node::Create("Main Camera");
        n->tag = "MainCamera";
        camera = n->AddComponent<eng::Camera>();
        camera->orthographicSize = 6.4f;
    }
    void TearDown() override { eng::Engine::Reset(); }
    void Frames(int n = 1) { eng::Engine::Instance().StepFrames(n); }
    eng::Camera* camera = nullptr;
};

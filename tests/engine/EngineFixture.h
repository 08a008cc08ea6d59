#pragma once
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Time.h"

// Every engine test starts from an empty world at frame 0.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { eng::Engine::Reset(); }
    void TearDown() override { eng::Engine::Reset(); }
    eng::Engine& engine() { return eng::Engine::Instance(); }
    void Frames(int n) { engine().StepFrames(n); }
};

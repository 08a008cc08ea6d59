// Shared by the tween tests: a clean manager per test and a frame stepper.
#pragma once
#include <gtest/gtest.h>

#include "engine/tween/Tweens.h"

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Tweens::Clear();
        eng::Tweens::SetShakeSeed(1234);
    }
    void TearDown() override { eng::Tweens::Clear(); }

    // `frames` frames of `dt` seconds, with the scaled time multiplied by `timeScale`.
    static void Step(int frames, float dt, float timeScale = 1) {
        for (int i = 0; i < frames; ++i) eng::Tweens::Update(dt * timeScale, dt);
    }
    static void Advance(float seconds, float dt = 1.f / 64) { Step(int(seconds / dt + 0.5f), dt); }
};

// A float with a getter and a setter, as the builders want.
struct Value {
    float v = 0;
    auto Get() { return [this] { return v; }; }
    auto Set() { return [this](float x) { v = x; }; }
};

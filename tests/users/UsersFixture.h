// A fresh world and data folder with a set clock, for the user-value, history and sharing tests.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "common/TestWorld.h"
#include "engine/Clock.h"
#include "engine/MainThread.h"
#include "engine/web/WebConfig.h"
#include "platform/share/ShareSheet.h"
#include "shell/ApplicationExitInfo.h"

class UsersFixture : public ::testing::Test {
protected:
    void SetUp() override {
        testkit::ResetWorld();
        dir = testkit::FreshDataDir("wv_users");
        eng::WebConfig::Reset();
        eng::Clock::Set(eng::DateTime(2026, 3, 10, 12, 0, 0));
        plat::ShareSheet::ResetForTests();
        ApplicationExitInfo::SetBridge(nullptr);
    }
    void TearDown() override {
        ApplicationExitInfo::SetBridge(nullptr);
        eng::Engine::Reset();
        eng::PrefStore::ResetForTests();
        eng::Clock::Reset();
        eng::WebConfig::Reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        eng::Log::SetEcho(true);
    }
    // Frames of the engine loop with main-thread work drained, until `pred` holds (bounded).
    template <class Pred>
    bool RunUntil(Pred pred, int frames = 600) {
        for (int i = 0; i < frames; ++i) {
            eng::MainThread::Drain();
            if (pred()) return true;
            eng::Engine::Instance().Step(1.f / 60.f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return pred();
    }
    std::filesystem::path dir;
};

// A fresh world with a data folder, an empty store, the engine systems, silent audio and a
// MonoUtils instance.
#pragma once
#include <gtest/gtest.h>

#include "common/TestWorld.h"

#include <filesystem>
#include <random>

#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/Systems.h"
#include "engine/Time.h"
#include "engine/audio/Audio.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiSystem.h"
#include "foundation/CPlayerPrefs.h"
#include "foundation/ConfigController.h"
#include "foundation/MonoUtils.h"

class World : public ::testing::Test {
protected:
    // The order matters: the old world goes first, then the new data folder is in place before the
    // settings are reloaded, so values from an earlier test do not carry over.
    void SetUp() override {
        testkit::ResetWorld();
        dir = testkit::FreshDataDir("wv_foundation2");
        PrefsSettings::ReloadForTests();
        eng::Time::timeScale = 1.f;
        utilsNode = eng::Node::Create("MonoUtils");
        utils = utilsNode->AddComponent<MonoUtils>();
    }
    // The engine and its tweens are cleared before the store and the folder are removed.
    void TearDown() override {
        eng::Engine::Reset();
        eng::Tweens::Clear();
        eng::PrefStore::ResetForTests();
        std::error_code ec;
        // The error code overload keeps a failed delete from throwing out of the teardown.
        std::filesystem::remove_all(dir, ec);
        // Turns echo back on in case a test silenced it.
        eng::Log::SetEcho(true);
    }
    void Frames(int n) { eng::Engine::Instance().StepFrames(n); }
    void Seconds(float s) { eng::Engine::Instance().StepSeconds(s); }
    // One frame of `dt` seconds.
    void Frame(float dt) { eng::Engine::Instance().Step(dt); }

    std::filesystem::path dir;
    // Both pointers are borrowed from the engine and dangle once a test destroys the node.
    eng::Node* utilsNode = nullptr;
    MonoUtils* utils = nullptr;
};

// A fresh world with the dialog layer and a game-state object, the lucky spin template registered
// and the wall clock set, for the wheel and its buttons.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>

#include "common/TestWorld.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/web/WebConfig.h"
#include "events/LuckySpinDialog.h"
#include "events/SpinButtonHome.h"
#include "events/SpinGardenViews.h"
#include "foundation/ConfigController.h"
#include "foundation/DialogViews.h"
#include "foundation/Prefs.h"

// Setup and teardown mirror each other here because much of the state is static: events, clock,
// preference store and engine outlive a test object.
class SpinFixture : public ::testing::Test {
protected:
    void SetUp() override {
        testkit::ResetWorld();
        dir = testkit::FreshDataDir("wv_events2");
        eng::WebConfig::SetReachable(true);
        eng::Clock::Set(*eng::DateTime::Parse("2026-03-10 18:47:51"));
        // A fixed seed makes the random draws repeat from run to run.
        eng::Random::Seed(7);
        DialogViews::EnsureDialogLayer();
        game = eng::Node::Create("GameManager");
        game->DontDestroyOnLoad();
        config = game->AddComponent<ConfigController>();
        SpinGardenViews::RegisterTemplates();
        // One frame passes here, so a test body starts after the engine has run with the game node
        // in place.
        Frames(1);
    }
    void TearDown() override {
        eng::Engine::Reset();
        eng::Tweens::Clear();
        // Both events are static, so a handler left subscribed would carry over into the next
        // test.
        LuckySpinDialog::OnNumSpinChange.Clear();
        SpinButtonHome::OnInternetConnectionChanged.Clear();
        eng::Clock::Reset();
        eng::PrefStore::ResetForTests();
        // With an error code passed in, a failed removal does not throw out of the teardown.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        eng::Log::SetEcho(true);
    }
    void Frames(int n) { eng::Engine::Instance().StepFrames(n); }
    void Seconds(float s) { eng::Engine::Instance().StepSeconds(s); }

    // Two frames run before the component is looked up. The result is null when the template gives
    // no node, so callers check it first.
    LuckySpinDialog* OpenWheel() {
        eng::Node* n = eng::Templates::Instantiate(LuckySpinDialog::TEMPLATE, nullptr);
        Frames(2);
        return n ? n->GetComponent<LuckySpinDialog>() : nullptr;
    }

    std::filesystem::path dir;
    eng::Node* game = nullptr;
    ConfigController* config = nullptr;
};

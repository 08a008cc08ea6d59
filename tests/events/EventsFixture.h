// A fresh world and data folder, the clock on a Tuesday noon, the persistent object with the
// game state and the analytics facade (not started, so sent events stay in its queue), and the
// collect-event hub. Levels are set through the newest-level cursor.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/TestWorld.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "events/CollectEventManager.h"
#include "foundation/CPlayerPrefs.h"
#include "foundation/ConfigController.h"
#include "foundation/Prefs.h"
#include "online/FirebaseAnalyticsController.h"

class EventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testkit::ResetWorld();
        dir = testkit::FreshDataDir("wv_events");
        eng::Clock::Set(eng::DateTime(2026, 3, 10, 12, 0, 0));  // a Tuesday
        CollectEventManager::countDownTimeEvent.Clear();
        CollectEventManager::countDownDoneEvent.Clear();
        CollectEventManager::countDownOffEvent.Clear();
        game = eng::Node::Create("GameManager");
        game->DontDestroyOnLoad();
        config = game->AddComponent<ConfigController>();
        analytics = game->AddComponent<FirebaseAnalyticsController>();
        StartHub();
    }
    void TearDown() override {
        eng::Engine::Reset();
        eng::PrefStore::ResetForTests();
        eng::Clock::Reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        eng::Log::SetEcho(true);
    }
    // A new hub (as at the next start of the game), started by one frame.
    void StartHub() {
        if (hubNode) hubNode->DestroyImmediate();
        hubNode = eng::Node::Create("CollectEventManager");
        hubNode->DontDestroyOnLoad();
        hub = hubNode->AddComponent<CollectEventManager>();
        Frames(1);
    }
    void Frames(int n) { eng::Engine::Instance().StepFrames(n); }
    void Seconds(float s) { eng::Engine::Instance().StepSeconds(s); }
    // The newest unlocked level, counted from 1.
    void NewestLevel(int n) { config->levelMaxReached = n - 1; }
    void Day(int year, int month, int day) { eng::Clock::Set(eng::DateTime(year, month, day, 12, 0, 0)); }
    // Values of the parameter `key` of every queued event `name`.
    std::vector<long long> Queued(const std::string& name, const std::string& key) const {
        std::vector<long long> out;
        for (const auto& e : analytics->PendingEvents())
            if (e.name == name)
                for (const auto& p : e.param)
                    if (p.key == key)
                        if (auto* v = std::get_if<long long>(&p.value)) out.push_back(*v);
        return out;
    }
    size_t QueuedCount(const std::string& name) const {
        size_t n = 0;
        for (const auto& e : analytics->PendingEvents()) n += e.name == name;
        return n;
    }

    std::filesystem::path dir;
    eng::Node* game = nullptr;
    eng::Node* hubNode = nullptr;
    ConfigController* config = nullptr;
    FirebaseAnalyticsController* analytics = nullptr;
    CollectEventManager* hub = nullptr;
};

// A fresh data folder and store, the game state, both analytics controllers and the local
// analytics SDK and remote configuration, with the hooks to other services cleared.
#pragma once
#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "foundation/MyLog.h"
#include "online/AdsController.h"
#include "online/FirebaseAnalyticsController.h"
#include "online/GameAnalyticsController.h"
#include "online/RemoteValuesSeam.h"
#include "platform/analytics/AnalyticsRecord.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/remoteconfig/RemoteConfig.h"
#include "tests/foundation/PrefsFixture.h"

class AnalyticsFixture : public PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        plat::AnalyticsSdk::ResetForTests();
        plat::RemoteConfig::ResetForTests();
        FirebaseAnalyticsController::services = {};
        GameAnalyticsController::services = {};
        eng::Clock::Set(eng::DateTime(2026, 3, 10, 12, 0, 0));
    }
    void TearDown() override {
        FirebaseAnalyticsController::services = {};
        GameAnalyticsController::services = {};
        plat::AnalyticsSdk::ResetForTests();
        plat::RemoteConfig::ResetForTests();
        AdsRemote::Reset();
        RemoteValuesSeam::Reset();
        FirebaseAnalyticsController::levelStartShowBannerAds = 2;
        eng::Clock::Reset();
        PrefsFixture::TearDown();
    }
    // The persistent object as the app builds it, with the analytics SDK not yet started.
    void StartOnline() {
        StartGame();
        analytics->firebaseInitialized = false;
        gameAnalytics = game->AddComponent<GameAnalyticsController>();
    }
    // Steps frames until `done` holds (at most `limit` seconds); the game seconds it took.
    float StepUntil(const std::function<bool()>& done, float limit = 10.f) {
        float t = 0;
        while (!done() && t < limit) {
            eng::Engine::Instance().Step(1.f / 60.f);
            t += 1.f / 60.f;
        }
        return t;
    }
    void Step(float seconds) { eng::Engine::Instance().StepSeconds(seconds); }
    static size_t Count(std::string_view name) { return plat::AnalyticsRecord::Read(name).size(); }
    static nlohmann::json Last(std::string_view name) {
        auto all = plat::AnalyticsRecord::Read(name);
        return all.empty() ? nlohmann::json() : all.back()["params"];
    }

    GameAnalyticsController* gameAnalytics = nullptr;
};

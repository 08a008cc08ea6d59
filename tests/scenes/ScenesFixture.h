// A fresh world for the shell's scenes: data folder and store, the dialog layer, the persistent
// object (game state, analytics, memory tier, ads, session keeper), the neighbour hooks back to
// "absent", and stub scenes 1 (home) and 2 (gameplay) whose activation a test can see.
#pragma once
#include <gtest/gtest.h>

#include "common/TestWorld.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/web/WebConfig.h"
#include "foundation/CPlayerPrefs.h"
#include "foundation/ConfigController.h"
#include "foundation/DialogController.h"
#include "foundation/DialogViews.h"
#include "foundation/Prefs.h"
#include "online/AdsController.h"
#include "online/FirebaseAnalyticsController.h"
#include "online/GameAnalyticsController.h"
#include "online/MaxAdsController.h"
#include "shell/DeviceInfo.h"
#include "shell/DialogControllerNew.h"
#include "shell/ExternalLinks.h"
#include "shell/MemoryManager.h"
#include "shell/PlatformPrompts.h"

class ScenesTest : public ::testing::Test {
protected:
    // Table tests call SetUp again for each row: the previous row's folder goes first.
    void SetUp() override {
        testkit::ResetWorld();
        RemoveDir();
        dir = testkit::FreshDataDir("wv_scenes");
        eng::WebConfig::Reset();
        DeviceInfo::ResetForTests();
        StorePlatform::Reset();
        ExternalLinks::Reset();
        AdsController::instance = nullptr;
        eng::Clock::Set(eng::DateTime(2026, 3, 10, 12, 0, 0));
        for (int scene : {1, 2, 3}) eng::SceneManager::Register(scene, "Stub", [] { eng::Node::Create("StubScene"); });
        DialogViews::EnsureDialogLayer();
        dc = DialogController::instance;
    }

    // The persistent object; call after setting up stored values and the device.
    void MakeGameManager() {
        eng::Node* gm = eng::Node::Create("GameManager");
        config = gm->AddComponent<ConfigController>();
        gm->AddComponent<FirebaseAnalyticsController>();
        analytics = gm->AddComponent<GameAnalyticsController>();
        memory = gm->AddComponent<MemoryManager>();
        gm->AddComponent<MaxAdsController>();
        ads = gm->AddComponent<AdsController>();
        gm->AddComponent<DialogControllerNew>();
        gm->AddComponent<RequestATTracking>();
        gm->DontDestroyOnLoad();
    }

    void TearDown() override {
        AdsController::instance = nullptr;
        eng::Engine::Reset();
        eng::Clock::Reset();
        eng::WebConfig::Reset();
        RemoveDir();
    }
    void RemoveDir() {
        if (dir.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        dir.clear();
    }

    // Steps until `pred` holds or `seconds` pass; the seconds that passed.
    template <class P>
    float StepUntil(P pred, float seconds) {
        float t = 0;
        while (t < seconds && !pred()) {
            eng::Engine::Instance().Step(1.f / 60);
            t += 1.f / 60;
        }
        return t;
    }
    void Step(float seconds) { eng::Engine::Instance().StepSeconds(seconds); }

    std::filesystem::path dir;
    DialogController* dc = nullptr;
    ConfigController* config = nullptr;
    GameAnalyticsController* analytics = nullptr;
    MemoryManager* memory = nullptr;
    AdsController* ads = nullptr;
};

// A fresh data folder and store, the dialog layer with plain templates in the slots the session
// keeper opens, a registered home scene, the seams back to "absent", and the persistent object
// with the game state, analytics and the session keeper. The clock is set by each test.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/Systems.h"
#include "engine/audio/Audio.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiSystem.h"
#include "engine/web/WebConfig.h"
#include "foundation/CPlayerPrefs.h"
#include "foundation/ConfigController.h"
#include "foundation/DialogController.h"
#include "foundation/DialogViews.h"
#include "online/AdsController.h"
#include "online/FirebaseAnalyticsController.h"
#include "online/RemoteValuesSeam.h"
#include "shell/BannerSaleConfig.h"
#include "shell/DeviceInfo.h"
#include "shell/DialogControllerNew.h"

// Base for the shell tests. SetUp builds only the surroundings; a test calls StartGame itself, so
// it can prepare stored data first.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetEcho(false);
        eng::Engine::Reset();
        // The random part keeps parallel processes apart and the counter keeps tests within one
        // process apart, so no two share a folder.
        dir = std::filesystem::temp_directory_path() /
              ("wv_shell_" + std::to_string(std::random_device{}()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(dir);
        // The folder is switched before the store and settings are reset, so that files touched
        // from here on land in the temporary one.
        eng::Files::SetDataDir(dir);
        eng::PrefStore::ResetForTests();
        PrefsSettings::ReloadForTests();
        ConfigController::ResetCursorCache();
        eng::Tweens::Clear();
        eng::UiSystem::Reset();
        eng::InstallSystems();
        eng::Audio::Init(eng::AudioMode::Silent);
        eng::WebConfig::Reset();
        eng::WebConfig::SetReachable(false);
        RemoteValuesSeam::Reset();
        // Static pointers and seams outlive a test, so they are reset here as well as the engine.
        AdsController::instance = nullptr;
        ModesSeam::Reset();
        DeviceInfo::ResetForTests();
        eng::SceneManager::Register(1, "Home", [] { eng::Node::Create("HomeScene"); });
        eng::Clock::Set(eng::DateTime(2026, 3, 10, 12, 0, 0));  // a Tuesday
        // The layer has to exist before the controller's instance is read on the next line.
        layer = DialogViews::EnsureDialogLayer();
        dc = DialogController::instance;
        // Slots are indexed by the dialog type's number. One plain template serves them all, since
        // the tests ask which type is showing and not what it contains.
        for (DialogType t : {DialogType::DailyReward, DialogType::comeBack, DialogType::VipRewardDialog,
                             DialogType::Shop, DialogType::SaleSpecial, DialogType::SaleDialog, DialogType::Setting,
                             DialogType::MiniGameWordSpellingHomeDialog})
            dc->baseDialogs[int(t)] = "Dialog/OkDialog";
    }
    void TearDown() override {
        AdsController::instance = nullptr;
        // The engine goes first, while the data folder still exists; the folder is deleted near
        // the end.
        eng::Engine::Reset();
        eng::Tweens::Clear();
        eng::PrefStore::ResetForTests();
        eng::Clock::Reset();
        eng::WebConfig::Reset();
        std::error_code ec;
        // The error code overload reports a failure instead of throwing, so a leftover folder does
        // not fail the test.
        std::filesystem::remove_all(dir, ec);
        eng::Log::SetEcho(true);
    }
    // The persistent object as at run time; `start` steps one frame so that Start has run.
    void StartGame(bool start = true) {
        game = eng::Node::Create("GameManager");
        game->DontDestroyOnLoad();
        config = game->AddComponent<ConfigController>();
        analytics = game->AddComponent<FirebaseAnalyticsController>();
        // The keeper is added last, when the game state and analytics are already on the same
        // node.
        keeper = game->AddComponent<DialogControllerNew>();
        if (start) Frames(1);
    }
    void Frames(int n) { eng::Engine::Instance().StepFrames(n); }
    // Steps the engine in game time, which also advances the clock the sales are measured against.
    void Seconds(float s) { eng::Engine::Instance().StepSeconds(s); }
    static eng::DateTime Now() { return eng::Clock::Now(); }
    bool Showing(DialogType t) const { return dc->IsDialogShowing(t); }

    std::filesystem::path dir;
    // The engine owns these nodes and components. `game`, `config`, `analytics` and `keeper` stay
    // null until StartGame, and none may be used after TearDown resets the engine.
    eng::Node* layer = nullptr;
    DialogController* dc = nullptr;
    eng::Node* game = nullptr;
    ConfigController* config = nullptr;
    FirebaseAnalyticsController* analytics = nullptr;
    DialogControllerNew* keeper = nullptr;
    // Shared by all fixture objects, because the framework builds a new one for each test.
    static inline int counter = 0;
};

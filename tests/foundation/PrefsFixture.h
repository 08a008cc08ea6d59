// Fresh data folder, empty store and the game-state and analytics seams for each test.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>

#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "foundation/CPlayerPrefs.h"
#include "foundation/ConfigController.h"
#include "online/FirebaseAnalyticsController.h"
#include "shell/DialogControllerNew.h"

// Tests call StartGame themselves when they need the game objects; before that, and after
// QuitGame, the pointers below are null. A derived SetUp has to call this one first to get its own
// folder and an empty store.
class PrefsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetEcho(false);
        eng::Engine::Reset();
        // The random number keeps test processes running side by side apart, and the counter does
        // the same for tests within one process.
        dir = std::filesystem::temp_directory_path() /
              ("wv_foundation_" + std::to_string(std::random_device{}()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(dir);
        eng::Files::SetDataDir(dir);
        eng::PrefStore::ResetForTests();
        PrefsSettings::ReloadForTests();
        ConfigController::ResetCursorCache();
    }
    void TearDown() override {
        eng::Engine::Reset();
        eng::PrefStore::ResetForTests();
        std::error_code ec;
        // Deleted last, after the engine and store are reset. With an error code passed in, a
        // failed removal does not throw out of TearDown.
        std::filesystem::remove_all(dir, ec);
        eng::Log::SetEcho(true);
    }
    // The game-state object, the analytics layer and the day-cycle keeper, as at run time.
    void StartGame() {
        game = eng::Node::Create("GameManager");
        game->DontDestroyOnLoad();
        config = game->AddComponent<ConfigController>();
        analytics = game->AddComponent<FirebaseAnalyticsController>();
        analytics->firebaseInitialized = true;  // as once the analytics SDK has started
        dialogs = game->AddComponent<DialogControllerNew>();
    }
    void QuitGame() {
        // The components go with their node, so the pointers to them are cleared in the same step.
        game->DestroyImmediate();
        game = nullptr;
        config = nullptr;
        analytics = nullptr;
        dialogs = nullptr;
    }

    std::filesystem::path dir;
    eng::Node* game = nullptr;
    ConfigController* config = nullptr;
    FirebaseAnalyticsController* analytics = nullptr;
    DialogControllerNew* dialogs = nullptr;
    static inline int counter = 0;
};

// Fresh data folder, empty store and the game-state and analytics seams for each test.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "foundation/CPlayerPrefs.h"
#include "foundation/ConfigController.h"
#include "online/FirebaseAnalyticsController.h"
#include "shell/DialogControllerNew.h"

class PrefsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetEcho(false);
        dir = std::filesystem::temp_directory_path() /
              ("wv_foundation_" + std::to_string(std::random_device{}()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(dir);
        eng::Files::SetDataDir(dir);
        eng::PrefStore::ResetForTests();
        PrefsSettings::ReloadForTests();
        ConfigController::ResetCursorCache();
        ConfigController::languageTypeSeam = 0;
    }
    void TearDown() override {
        dialogs.reset();
        analytics.reset();
        config.reset();
        eng::PrefStore::ResetForTests();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        eng::Log::SetEcho(true);
    }
    // The game-state object, the analytics layer and the day-cycle keeper, as at run time.
    void StartGame() {
        config = std::make_unique<ConfigController>();
        analytics = std::make_unique<FirebaseAnalyticsController>();
        dialogs = std::make_unique<DialogControllerNew>();
    }

    std::filesystem::path dir;
    std::unique_ptr<ConfigController> config;
    std::unique_ptr<FirebaseAnalyticsController> analytics;
    std::unique_ptr<DialogControllerNew> dialogs;
    static inline int counter = 0;
};

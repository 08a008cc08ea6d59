// A fresh world and data folder with the persistent game objects the daily screens use: game
// state, language holder, analytics, the session keeper, the dialog layer and the daily keeper.
// The clock is set to a fixed day; each test moves it where it needs.
#pragma once
#include <gtest/gtest.h>

#include "common/TestWorld.h"

#include <filesystem>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/tween/Tweens.h"
#include "foundation/CPlayerPrefs.h"
#include "foundation/ConfigController.h"
#include "foundation/DialogController.h"
#include "foundation/DialogViews.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "localisation/LanguageControl.h"
#include "modes/DailyChallengeController.h"
#include "modes/daily/DailyViews.h"
#include "foundation/MonoUtils.h"
#include "online/FirebaseAnalyticsController.h"
#include "platform/analytics/AnalyticsRecord.h"
#include "shell/DialogControllerNew.h"

class DailyFixture : public ::testing::Test {
protected:
    void SetUp() override {
        testkit::ResetWorld();
        dir = testkit::FreshDataDir("wv_daily");
        MyLog::EnableLog(true);
        eng::Clock::Set(eng::DateTime(2025, 3, 14, 10, 30, 0));
        game = eng::Node::Create("GameManager");
        game->DontDestroyOnLoad();
        config = game->AddComponent<ConfigController>();
        language = game->AddComponent<LanguageControl>();
        analytics = game->AddComponent<FirebaseAnalyticsController>();
        analytics->firebaseInitialized = true;
        keeper = game->AddComponent<DialogControllerNew>();
        daily = game->AddComponent<DailyChallengeController>();
        mono = game->AddComponent<MonoUtils>();
        DialogViews::EnsureDialogLayer();
        dc = DialogController::instance;
        DailyViews::RegisterTemplates();
        DailyViews::AssignSlots(*dc);
    }
    // Opens a dialog by type and lets it start.
    template <class T>
    T* Open(DialogType type) {
        dc->ShowDialog(type, DialogShow::REPLACE_CURRENT);
        Frames(2);
        return dc->GetCurrentAs<T>();
    }
    void TearDown() override {
        eng::Engine::Reset();
        eng::Tweens::Clear();
        DailyChallengeController::Instance = nullptr;
        eng::PrefStore::ResetForTests();
        eng::Clock::Reset();
        MyLog::EnableLog(false);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        eng::Log::SetEcho(true);
    }
    void Frames(int n) { eng::Engine::Instance().StepFrames(n); }
    void Seconds(float s) { eng::Engine::Instance().StepSeconds(s); }
    // The daily keeper over a stored text, as at start-up.
    void LoadStored(const std::string& text) {
        Prefs::DailyChallengeData(text);
        daily->Init();
    }
    static size_t Events(std::string_view name) { return plat::AnalyticsRecord::Read(name).size(); }

    std::filesystem::path dir;
    eng::Node* game = nullptr;
    ConfigController* config = nullptr;
    LanguageControl* language = nullptr;
    FirebaseAnalyticsController* analytics = nullptr;
    DialogControllerNew* keeper = nullptr;
    DailyChallengeController* daily = nullptr;
    MonoUtils* mono = nullptr;
    DialogController* dc = nullptr;
};

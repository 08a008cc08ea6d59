// A fresh world with the app layer (dialogs, toast, loading overlay), the game state and the ads
// pair (facade and adapter) on a persistent object, over a fresh simulated network.
#pragma once
#include <gtest/gtest.h>

#include "common/TestWorld.h"

#include <filesystem>
#include <random>
#include <string>
#include <vector>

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
#include "foundation/Toast.h"
#include "online/AdsController.h"
#include "online/MaxAdsController.h"
#include "online/RemoteValuesSeam.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/analytics/AnalyticsRecord.h"

// Base of the ad tests. Much of the state they touch is static, so SetUp and TearDown both reset
// it, which keeps tests independent of their order.
class AdsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        testkit::ResetWorld();
        dir = testkit::FreshDataDir("wv_ads");
        eng::WebConfig::SetReachable(true);
        AdsRemote::Reset();
        RemoteValuesSeam::Reset();
        AdsDevice::isDeviceCash = AdsDevice::activeRemoteDeviceCrash = false;
        // The old network is dropped first, so that Simulated() hands out one without settings,
        // loads or counters from an earlier test.
        plat::ads::SetNetwork(nullptr);
        net = plat::ads::Simulated();
        DialogViews::EnsureDialogLayer();
        game = eng::Node::Create("GameManager");
        game->DontDestroyOnLoad();
        config = game->AddComponent<ConfigController>();
        max = game->AddComponent<MaxAdsController>();
        ads = game->AddComponent<AdsController>();
        // The facade reaches the network through this handle, so it is linked before the first
        // frame runs.
        ads->maxAdsController = eng::Handle<MaxAdsController>(max);
        Frames(1);
    }
    void TearDown() override {
        eng::Engine::Reset();
        eng::Tweens::Clear();
        plat::ads::SetNetwork(nullptr);
        // These events are static while the handlers from RecordEvents capture `this`; a handler
        // left behind would call into a destroyed fixture in a later test.
        for (auto* e : {&AdsController::RewardedVideoAdsOpened, &AdsController::RewardedVideoAdsRewardedUser,
                        &AdsController::RewardedVideoAdsRewardedUserByInterBackUp, &AdsController::RewardedVideoAdsClosed,
                        &AdsController::InterstitialAdsClosed, &AdsController::RewardedVideoAdsReady,
                        &AdsController::RewardedVideoAdsNotReady})
            e->Clear();
        eng::PrefStore::ResetForTests();
        // With an error code a folder that cannot be removed does not throw and so cannot fail the
        // test.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        eng::Log::SetEcho(true);
    }
    void Frames(int n) { eng::Engine::Instance().StepFrames(n); }
    void Seconds(float s) { eng::Engine::Instance().StepSeconds(s); }
    // Starts ads and lets the network start and fill every format.
    void StartAds() {
        ads->InitAds();
        // The extra 0.2 seconds carry the clock past the last load instead of stopping right on
        // it.
        Seconds(net->settings.startSeconds + net->settings.loadSeconds + 0.2f);
    }
    // Puts the main level cursor on a linear level index.
    void SetLevel(int linear) {
        // A world holds 150 levels in 15 groups of ten, each counted from zero: 80 becomes world
        // 0, group 8, level 0, and 155 becomes world 1, group 0, level 5.
        ConfigController::CurrentWorld(linear / 150);
        ConfigController::CurrentSubWorld(linear % 150 / 10);
        ConfigController::CurrentLevel(linear % 10);
    }
    // Records the facade's rewarded events in the order they fire.
    void RecordEvents() {
        // Call this before the request under test, since events raised earlier are not recorded.
        AdsController::RewardedVideoAdsOpened.Subscribe([this] { events.push_back("opened"); });
        AdsController::RewardedVideoAdsRewardedUser.Subscribe([this] { events.push_back("rewarded"); });
        AdsController::RewardedVideoAdsRewardedUserByInterBackUp.Subscribe([this] { events.push_back("backup"); });
        AdsController::RewardedVideoAdsClosed.Subscribe([this] { events.push_back("closed"); });
        AdsController::InterstitialAdsClosed.Subscribe([this] { events.push_back("inter_closed"); });
    }
    // An empty string means that no toast has been shown or that there is no Toast at all.
    std::string LastToast() const { return Toast::instance ? Toast::instance->lastMsg : ""; }

    std::filesystem::path dir;
    // Plain pointers set anew in SetUp. The nodes and components behind them are gone after the
    // engine's reset, so they are good only during the test.
    plat::ads::SimulatedAdNetwork* net = nullptr;
    eng::Node* game = nullptr;
    ConfigController* config = nullptr;
    MaxAdsController* max = nullptr;
    AdsController* ads = nullptr;
    std::vector<std::string> events;
};

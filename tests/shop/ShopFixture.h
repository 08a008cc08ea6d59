// A fresh data folder and store, the persistent object with the purchaser and the notice panel,
// and the simulated store initialised with the game's catalogue.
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
#include "foundation/CPlayerPrefs.h"
#include "foundation/ConfigController.h"
#include "online/FirebaseAnalyticsController.h"
#include "platform/analytics/AnalyticsRecord.h"
#include "platform/store/Store.h"
#include "shell/DialogControllerNew.h"
#include "shop/PendingPurchase.h"
#include "shop/ProductAnalytics.h"
#include "shop/Purchaser.h"
#include "shop/ShopViews.h"

// Gives each test an engine, preferences and store of its own, although these are process-wide.
// SetUp and TearDown must therefore stay in step: a global changed in one has to be put back in
// the other.
class ShopFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetEcho(false);
        eng::Engine::Reset();
        eng::InstallSystems();  // the tweens, as the game has them
        // A random number together with a running counter keeps the folders of parallel processes
        // and of successive tests apart.
        dir = std::filesystem::temp_directory_path() /
              ("wv_shop_" + std::to_string(std::random_device{}()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(dir);
        eng::Files::SetDataDir(dir);
        eng::PrefStore::ResetForTests();
        PrefsSettings::ReloadForTests();
        ConfigController::ResetCursorCache();
        // Fixed at noon, so that sale times and day changes are computed from a known date and a
        // few simulated seconds never cross midnight by chance.
        eng::Clock::Set(eng::DateTime(2026, 3, 10, 12, 0, 0));
        // Must be set before StartGame adds the purchaser, because StartGame itself decides
        // whether the store is initialised.
        Purchaser::initializeStoreOnStart = false;
        Purchaser::OnDailyDealPurchase.Clear();
        PurchaseUserValue::ResetForTests();
        PurchaseNotices::isConnectedToInternet = nullptr;
        ShopViews::RegisterTemplates();
        StartGame();
        Step();  // the store's first sweep, as before any tap of a player
    }
    // The engine goes first, so that its objects are gone before the store, the preferences and
    // the folder are taken away.
    void TearDown() override {
        eng::Engine::Reset();
        plat::Store::ResetForTests();
        eng::PrefStore::ResetForTests();
        eng::Clock::Reset();
        Purchaser::initializeStoreOnStart = true;
        // With an error code the removal does not throw, so a file that is still locked cannot
        // fail a test.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        eng::Log::SetEcho(true);
    }
    // A fresh store stand-in (as after a restart), then the game's objects.
    void StartGame(bool initialiseStore = true) {
        plat::Store::ResetForTests();
        game = eng::Node::Create("GameManager");
        game->DontDestroyOnLoad();
        game->AddComponent<ConfigController>();
        game->AddComponent<FirebaseAnalyticsController>();
        game->AddComponent<DialogControllerNew>();
        notices = game->AddComponent<PurchaseNotices>();
        purchaser = game->AddComponent<Purchaser>();
        notices->confirmParent = game->handle();
        // Comes last, when the purchaser and the notice panel are already in place. Passing false
        // leaves the store uninitialised.
        if (initialiseStore) plat::Store::Instance().Initialize(Purchaser::StoreCatalogue());
    }
    // Keeps the data folder and preferences, so stored progress survives while the objects are
    // rebuilt. The game, notices and purchaser pointers are replaced, so copies taken earlier are
    // stale, and no frame is stepped here.
    void Restart(bool initialiseStore = true) {
        game->DestroyImmediate();
        StartGame(initialiseStore);
    }
    void Step(int frames = 1) { eng::Engine::Instance().StepFrames(frames); }
    // A buy tap; the store's report follows a moment later (Buy waits for it).
    void Click(PlacementIAP placement, bool sale = false, bool removeAds = false, const std::string* custom = nullptr) {
        purchaser->ClickBuyProduct(placement, sale, removeAds, custom);
    }
    // Waits the store's payment time plus 0.1 s, so the result has arrived when the call returns.
    // Use Click to examine the state before that.
    void Buy(PlacementIAP placement, bool sale = false, bool removeAds = false, const std::string* custom = nullptr) {
        Click(placement, sale, removeAds, custom);
        StepSeconds(float(store().paymentSeconds) + 0.1f);
    }
    void StepSeconds(float s) { eng::Engine::Instance().StepSeconds(s); }
    static plat::Store& store() { return plat::Store::Instance(); }
    static size_t Count(std::string_view event) { return plat::AnalyticsRecord::Read(event).size(); }
    // Builds a product as the store would report it, with the type derived from the full id and a
    // price of 1.0.
    static plat::StoreProduct ProductFor(const std::string& suffix) {
        plat::StoreProduct p;
        p.definition.id = ProductCatalogue::ProductId(suffix);
        p.definition.type = ProductCatalogue::IsNonConsumable(p.definition.id) ? plat::ProductType::NonConsumable
                                                                              : plat::ProductType::Consumable;
        p.definition.localizedPrice = 1.0;
        return p;
    }

    std::filesystem::path dir;
    eng::Node* game = nullptr;
    PurchaseNotices* notices = nullptr;
    Purchaser* purchaser = nullptr;
    static inline int counter = 0;
};

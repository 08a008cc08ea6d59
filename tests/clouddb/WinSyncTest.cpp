// What the win of the newest main level does, on the app's own persistent objects: the profile is
// posted and a signed-in player's cloud save follows the level, through the service the game runs.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/AppObjects.h"
#include "common/CloudKit.h"
#include "common/TestWorld.h"
#include "engine/Clock.h"
#include "engine/web/WebConfig.h"
#include "foundation/ConfigController.h"
#include "foundation/Prefs.h"
#include "online/RealtimeDBController.h"
#include "platform/clouddb/CloudClient.h"

namespace {

TEST(WinSyncTest, TheNewestLevelWonPostsTheProfileAndMovesTheCloudSave) {
    testkit::ResetWorld();
    auto dir = testkit::FreshDataDir("wv_winsync");
    plat::CloudClient::ResetForTests();
    eng::WebConfig::Reset();
    eng::Clock::Set(eng::DateTime(2026, 3, 10, 12, 0, 0));
    wv::EnsureAppObjects();
    auto* db = RealtimeDBController::Instance;
    ASSERT_TRUE(db && BIManager::Instance && ConfigController::instance);
    db->InitRealtimeDB();
    testkit::PumpWeb();

    // Signed in as a player is: a code from the outbox, verified.
    db->RequestCode("ana@example.com", nullptr);
    testkit::PumpWeb();
    bool verified = false;
    db->VerifyCode("ana@example.com",
                   testkit::NewestMailedCode(plat::CloudClient::LocalOutbox(), "ana@example.com"),
                   [&verified](RealtimeDBController::CodeCheck c) { verified = c == RealtimeDBController::CodeCheck::Verified; });
    testkit::PumpWeb();
    ASSERT_TRUE(verified);
    Prefs::EmailUserLogin("ana@example.com");
    db->KeepSession("ana@example.com");
    db->PostUserSaveGame(nullptr);  // saved at level 1
    testkit::PumpWeb();

    ConfigController::instance->SetLevelMaxReached(24);  // level 25 just won
    BIManager::PostLevelMaxProfileToDB();
    db->CheckGameDataHasbeenInServer();
    testkit::PumpWeb();
    testkit::PumpWeb();

    auto store = testkit::OpenCloudStore(dir / "cloud" / "cloud.db");
    auto save = store->GetSave(store->AccountId("ana@example.com").value_or(""), "release");
    ASSERT_TRUE(save);
    EXPECT_EQ(nlohmann::json::parse(save->record)["level_max"], 24);
    EXPECT_EQ(save->version, 2);
    auto install = nlohmann::json::parse(Prefs::CloudInstall(), nullptr, false);
    auto profile = store->GetProfile("install:" + install.value("id", ""), "release");
    ASSERT_TRUE(profile);
    EXPECT_EQ(nlohmann::json::parse(*profile)["levelMax"], "24");

    eng::Engine::Reset();
    testkit::PumpWeb();
    store.reset();
    plat::CloudClient::ResetForTests();
    eng::PrefStore::ResetForTests();
    eng::Clock::Reset();
    std::filesystem::remove_all(dir);
}

}  // namespace

#include "online/RealtimeDBController.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/TestWorld.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/MainThread.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/ConfigController.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "online/RealtimeDBSeam.h"
#include "platform/clouddb/CloudDatabase.h"

namespace {

namespace DB = plat::CloudDatabase;

class RealtimeDBTest : public ::testing::Test {
protected:
    void SetUp() override {
        testkit::ResetWorld();
        dir = testkit::FreshDataDir("wv_clouddb");
        DB::ResetForTests();
        DB::SetFile(dir / "cloud.json");
        eng::Clock::Set(eng::DateTime(2025, 3, 7, 10, 0, 0));
        MyLog::EnableLog(true);
        game = eng::Node::Create("GameManager");
        config = game->AddComponent<ConfigController>();
        db = game->AddComponent<RealtimeDBController>();
        game->AddComponent<BIManager>();
        RealtimeDBController::sources = {};
        RealtimeDBController::abTestGroup = ABTestGroup::NONE;
    }
    void TearDown() override {
        RealtimeDBController::sources = {};
        eng::Engine::Reset();
        DB::ResetForTests();
        eng::PrefStore::ResetForTests();
        eng::Clock::Reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        eng::Log::SetEcho(true);
    }
    static void Drain() { eng::MainThread::Drain(); }
    // The node's value in the cloud file, or null.
    nlohmann::ordered_json Cloud(const std::string& path) {
        auto bytes = eng::Files::ReadFile(DB::File());
        if (!bytes) return nullptr;
        auto tree = nlohmann::ordered_json::parse(*bytes);
        auto p = nlohmann::ordered_json::json_pointer("/" + path);
        return tree.contains(p) ? tree[p] : nlohmann::ordered_json();
    }
    void SignIn(const std::string& mail) { Prefs::EmailUserLogin(mail); }
    void PutCloud(const BI::UserSavedGame& r) {
        DB::SetRawJson("release/user_save_game/" + RealtimeDBController::ConvertMailToId(r.mail), r.ToJson(), nullptr);
        Drain();
    }

    std::filesystem::path dir;
    eng::Node* game = nullptr;
    ConfigController* config = nullptr;
    RealtimeDBController* db = nullptr;
};

TEST_F(RealtimeDBTest, NothingReachesTheDatabaseBeforeStartUp) {
    eng::LogCapture log;
    bool called = false;
    db->SetUserUserProfile(db->GetUserProfile("u1"), [&called](bool) { called = true; });
    bool saved = true;
    SignIn("ana@example.com");
    db->PostUserSaveGame([&saved](bool ok) { saved = ok; });
    bool found = true;
    db->CheckEmailIsOnServer("ana@example.com", [&found](bool f) { found = f; });
    std::optional<std::string> crash = "unset";
    db->GetListDeviceCrash([&crash](std::optional<std::string> r) { crash = r; });
    Drain();
    EXPECT_TRUE(log.Contains("SetUserUserProfile InitRealtimeDB not init"));
    EXPECT_FALSE(called);
    EXPECT_FALSE(saved);
    EXPECT_FALSE(found);
    EXPECT_FALSE(crash.has_value());
    EXPECT_FALSE(std::filesystem::exists(DB::File()));
}

TEST_F(RealtimeDBTest, StartUpPostsTheProfileUnderTheRootOfTheBuild) {
    CPlayerPrefs::SetString("af_user_id", "1700000000-4242");
    config->FinalTestMode = true;
    db->InitRealtimeDB();
    Drain();
    EXPECT_TRUE(Cloud("debug/and_users/1700000000-4242").is_object());
    EXPECT_TRUE(Cloud("release").is_null());  // test builds never touch the live tree
    auto p = Cloud("debug/and_users/1700000000-4242");
    EXPECT_EQ(p["modeTest"], "True");
    EXPECT_EQ(p["abTestGroup"], "NONE");
    EXPECT_EQ(p["goldBeforeBuyIAP"], "0");
    EXPECT_EQ(p["facebookID"], "0");
    EXPECT_EQ(p.size(), 38u);
    EXPECT_EQ(p.begin().key(), "userId");
}

TEST_F(RealtimeDBTest, ProfileFieldsFromTheStoredCounters) {
    CUtils::SetTotalSessionTime(7509);
    CUtils::SetDateInstallApp(eng::DateTime(2025, 1, 1, 0, 0, 0).Ticks());
    CUtils::SetLevelFunnel("0-42-0-" + std::to_string(eng::DateTime(2025, 1, 11, 6, 0, 0).Ticks()));
    CUtils::SetUserIdFB("  ");
    BI::UserProfile p = db->GetUserProfile("u");
    EXPECT_EQ(p.totalSessionTime, "000002:05:09");
    EXPECT_EQ(p.installTime, "01/01/2025 00:00:00");
    EXPECT_EQ(p.levelFirstBuyIAP, "42");
    EXPECT_EQ(p.ofssetDayBuyIAP, "10");
    EXPECT_EQ(p.facebookID, "0");
    for (auto* f : {&p.iadAttribution, &p.iadCampaignId, &p.iadKeywordMatchtype, &p.iadCountryOrRegion})
        EXPECT_EQ(*f, "");  // no search-ads record stored

    CUtils::SetLevelFunnel("0-42-0");  // not four parts
    p = db->GetUserProfile("u");
    EXPECT_EQ(p.levelFirstBuyIAP, "");
    EXPECT_EQ(p.ofssetDayBuyIAP, "");

    std::string text = RealtimeDBController::LogUserProfile(p);
    EXPECT_EQ(text.rfind("- userId: u\n- langue: ", 0), 0u);
    EXPECT_NE(text.find("\n- ANR Group: G1"), std::string::npos);
}

TEST_F(RealtimeDBTest, MailKeyAndRecordRoundTrip) {
    EXPECT_EQ(RealtimeDBController::ConvertMailToId("ana.b@mail.example.com"), "anab_mailexamplecom");
    BI::UserSavedGame r = RealtimeDBController::BuildUserSavedGame();
    EXPECT_EQ(r.modify_date, "7/3/2025");
    r.level_max = 12;
    r.remove_ads = true;
    auto back = BI::UserSavedGame::FromJson(r.ToJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ToJson(), r.ToJson());
    auto sparse = BI::UserSavedGame::FromJson(R"({"mail":"x@y.z"})");
    ASSERT_TRUE(sparse);
    EXPECT_EQ(sparse->level_max, 0);
    EXPECT_FALSE(BI::UserSavedGame::FromJson("[1,2]"));
}

TEST_F(RealtimeDBTest, SyncWithoutASignedInPlayerOnlyLogs) {
    db->InitRealtimeDB();
    Drain();
    eng::LogCapture log;
    db->CheckGameDataHasbeenInServer();
    Drain();
    EXPECT_TRUE(log.Contains("[FB] GetGameDataFromServer: user not login"));
    EXPECT_TRUE(Cloud("release/user_save_game").is_null());
}

TEST_F(RealtimeDBTest, SignedInPlayerWithoutACloudRecordGetsOne) {
    db->InitRealtimeDB();
    SignIn("Ana.B@Example.com");
    db->CheckGameDataHasbeenInServer();
    Drain();
    Drain();
    auto saved = Cloud("release/user_save_game/anab_examplecom");
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved["mail"], "ana.b@example.com");
    bool found = false;
    db->CheckEmailIsOnServer("ana.b@example.com", [&found](bool f) { found = f; });
    Drain();
    EXPECT_TRUE(found);
}

// The merge rule: the cloud copy stays when it is at least as far in all three measures.
TEST_F(RealtimeDBTest, MergeKeepsTheFurtherCopy) {
    RealtimeDBController::sources.totalDailyCompleted = [](const std::string& data) { return std::atoi(data.c_str()); };
    struct Case {
        const char* name;
        int cloudMax, cloudVip, cloudDaily;
        int deviceMax, deviceVip, deviceDaily;
        bool uploaded;
        int upMax, upVip;
    } cases[] = {
        {"equal", 10, 3, 5, 10, 3, 5, false, 0, 0},
        {"cloud ahead in level, behind in vip", 20, 1, 5, 10, 3, 5, true, 20, 3},
        {"device ahead only in daily days", 10, 3, 4, 10, 3, 5, true, 10, 3},
        {"cloud ahead everywhere", 30, 9, 9, 10, 3, 5, false, 0, 0},
    };
    db->InitRealtimeDB();
    Drain();
    SignIn("p@x.io");
    for (const auto& c : cases) {
        BI::UserSavedGame cloud;
        cloud.mail = "p@x.io";
        cloud.level_max = c.cloudMax;
        cloud.level_max_vip = c.cloudVip;
        cloud.daily_data = std::to_string(c.cloudDaily);
        PutCloud(cloud);
        config->levelMaxReached = c.deviceMax;
        config->SetLevelMaxReachedVip(c.deviceVip);
        Prefs::DailyChallengeData(std::to_string(c.deviceDaily));
        int handed = 0;
        db->CheckGameDataHasbeenInServer([&handed](const BI::UserSavedGame&) { ++handed; });
        Drain();
        Drain();
        EXPECT_EQ(handed, 1) << c.name;
        auto stored = Cloud("release/user_save_game/p_xio");
        if (c.uploaded) {
            EXPECT_EQ(stored["level_max"], c.upMax) << c.name;
            EXPECT_EQ(stored["level_max_vip"], c.upVip) << c.name;
            EXPECT_EQ(stored["daily_data"], std::to_string(c.deviceDaily)) << c.name;
        } else {
            EXPECT_EQ(stored["level_max"], c.cloudMax) << c.name;
            EXPECT_EQ(stored["platform"], "") << c.name;  // still the cloud's own record
        }
    }
}

TEST_F(RealtimeDBTest, DatabaseErrorsReachOnlyTheCallbacks) {
    db->InitRealtimeDB();
    Drain();
    SignIn("p@x.io");
    DB::SetFailure("permission denied");
    eng::LogCapture log;
    bool saved = true;
    db->PostUserSaveGame([&saved](bool ok) { saved = ok; });
    int handed = 0;
    db->CheckGameDataHasbeenInServer([&handed](const BI::UserSavedGame&) { ++handed; });
    std::optional<std::string> crash = "unset";
    db->GetListDeviceCrash([&crash](std::optional<std::string> r) { crash = r; });
    Drain();
    EXPECT_FALSE(saved);
    EXPECT_EQ(handed, 0);
    EXPECT_FALSE(crash.has_value());
    EXPECT_TRUE(log.Contains("CheckGameDataHasbeenInServer: error = permission denied"));
    EXPECT_TRUE(log.Contains("GetListDeviceCrash: error = permission denied"));
}

TEST_F(RealtimeDBTest, DeviceListReachesTheMemoryManagerThroughTheLayer) {
    db->InitRealtimeDB();
    db->SetListDeviceCrash(R"({"devices":["x1"]})");
    Drain();
    std::optional<std::string> got;
    RealtimeDBSeam::GetListDeviceCrash([&got](std::optional<std::string> r) { got = r; });
    Drain();
    ASSERT_TRUE(got);
    EXPECT_EQ(nlohmann::json::parse(*got)["devices"][0], "x1");
}

TEST_F(RealtimeDBTest, StoredGroupOutsideItsRangeReadsAsNone) {
    struct Case {
        int stored;
        ABTestGroup group;
        bool error;
    } cases[] = {{-1, ABTestGroup::NONE, false}, {0, ABTestGroup::A, false}, {1, ABTestGroup::B, false},
                 {5, ABTestGroup::NONE, true},   {-3, ABTestGroup::NONE, true}};
    for (auto c : cases) {
        CUtils::SetGroupABTest(c.stored);
        eng::LogCapture log;
        db->InitGroup();
        EXPECT_EQ(RealtimeDBController::abTestGroup, c.group) << c.stored;
        EXPECT_EQ(log.Contains("InitGroup Error"), c.error) << c.stored;
    }
}

TEST_F(RealtimeDBTest, NumericUserIdsAreKeysNotIndexes) {
    bool ok = false;
    DB::SetRawJson("release/and_users/17413416004825", R"({"a":1})", [&ok](const std::string& e) { ok = e.empty(); });
    Drain();
    EXPECT_TRUE(ok);
    EXPECT_TRUE(Cloud("release/and_users").is_object());
}

TEST_F(RealtimeDBTest, BrokenDatabaseFileReadsAsEmpty) {
    std::filesystem::create_directories(DB::File().parent_path());
    eng::Files::WriteFile(DB::File(), "{not json");
    db->InitRealtimeDB();
    bool found = true;
    db->CheckEmailIsOnServer("p@x.io", [&found](bool f) { found = f; });
    Drain();
    EXPECT_FALSE(found);
    bool ok = false;
    DB::SetRawJson("release/x", "1", [&ok](const std::string& e) { ok = e.empty(); });
    DB::SetRawJson("release/x/y", "2", [](const std::string& e) { EXPECT_FALSE(e.empty()); });
    DB::SetRawJson("release/../x", "2", [](const std::string& e) { EXPECT_EQ(e, "invalid path"); });
    Drain();
    EXPECT_TRUE(ok);
}

}  // namespace

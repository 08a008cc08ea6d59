/*
 * Runs the game's cloud layer against a real in-process service whose database lives in a fresh
 * folder. Requests go out through the controller and are answered while Drain pumps the web layer;
 * the tests then look at callbacks, the log, or the service's store opened directly. That same
 * store also plays the part of a second device writing to the account. Reading or saving a game
 * needs start-up first and then a session obtained by a mailed code, since a stored address alone
 * opens nothing.
 */
#include "online/RealtimeDBController.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/CloudKit.h"
#include "common/TestWorld.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/web/WebConfig.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/ConfigController.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "online/FirebaseAnalyticsController.h"
#include "platform/analytics/AnalyticsRecord.h"
#include "shell/DeviceInfo.h"
#include "shell/MemoryManager.h"
#include "platform/clouddb/CloudClient.h"

namespace {

namespace Cloud = plat::CloudClient;
using ojson = nlohmann::ordered_json;

// The layer against the cloud service that the game starts in-process, on its own database.
class RealtimeDBTest : public ::testing::Test {
protected:
    // Start-up of the cloud layer is left to each test, so a test can act before it or prepare the
    // service's file first. The clock is fixed because dates end up in the records, and the static
    // test group is set back to NONE.
    void SetUp() override {
        testkit::ResetWorld();
        dir = testkit::FreshDataDir("wv_clouddb");
        Cloud::ResetForTests();
        eng::WebConfig::Reset();
        eng::Clock::Set(eng::DateTime(2025, 3, 7, 10, 0, 0));
        MyLog::EnableLog(true);
        game = eng::Node::Create("GameManager");
        config = game->AddComponent<ConfigController>();
        db = game->AddComponent<RealtimeDBController>();
        game->AddComponent<BIManager>();
        RealtimeDBController::abTestGroup = ABTestGroup::NONE;
    }
    // The order matters: the engine goes first, the pump then lets outstanding web work finish,
    // and the store is closed before its folder is deleted. The error code overload keeps a failed
    // removal from throwing out of the teardown.
    void TearDown() override {
        eng::Engine::Reset();
        testkit::PumpWeb();
        store.reset();
        Cloud::ResetForTests();
        eng::WebConfig::Reset();
        eng::PrefStore::ResetForTests();
        eng::Clock::Reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        eng::Log::SetEcho(true);
    }
    // Callbacks are expected only after this has run. Tests drain more than once where an answer
    // may lead to a further request, such as a fetch followed by an upload.
    static void Drain() { testkit::PumpWeb(); }
    std::filesystem::path CloudFile() const { return dir / "cloud" / "cloud.db"; }
    // Opened on first use and not in SetUp, so tests can check that no database file exists yet or
    // put their own file in its place.
    cloud::Store& Store() {
        if (!store) store = testkit::OpenCloudStore(CloudFile());
        return *store;
    }
    // The save the service keeps for the address, or null.
    nlohmann::json Saved(const std::string& mail, const std::string& set = "release") {
        // An unknown address and an account without a save both give a null JSON value, so callers
        // can test is_null or is_object.
        auto account = Store().AccountId(mail);
        auto save = account ? Store().GetSave(*account, set) : std::nullopt;
        return save ? nlohmann::json::parse(save->record) : nlohmann::json();
    }
    // Signs the device in as a player does: a code mailed by the service, read and verified.
    void SignIn(const std::string& mail) {
        // The ASSERT macros return only from this helper, not from the calling test. The check
        // variable starts as Unreachable, so a verification that is never answered fails too.
        bool sent = false;
        db->RequestCode(mail, [&sent](bool ok) { sent = ok; });
        Drain();
        ASSERT_TRUE(sent);
        auto check = RealtimeDBController::CodeCheck::Unreachable;
        db->VerifyCode(mail, testkit::NewestMailedCode(Cloud::LocalOutbox(), mail),
                       [&check](RealtimeDBController::CodeCheck c) { check = c; });
        Drain();
        ASSERT_EQ(check, RealtimeDBController::CodeCheck::Verified);
        Prefs::EmailUserLogin(mail);
        // Storing the address is not enough to be signed in; the session kept here is what
        // SignedIn needs.
        db->KeepSession(mail);
        ASSERT_TRUE(RealtimeDBController::SignedIn());
    }
    // Another device's write, straight into the service's store.
    int64_t PutCloud(const std::string& mail, const BI::UserSavedGame& r) {
        // Writes on top of the newest version, or on 0 if there is no save yet, so the store
        // accepts it and the version known to the device under test goes stale. A refused write
        // gives -1.
        auto current = Store().GetSave(Store().AccountFor(mail, "other-device", 0), "release");
        return testkit::PutFromOtherDevice(Store(), mail, current ? current->version : 0, r.ToJson()).value_or(-1);
    }

    std::filesystem::path dir;
    std::unique_ptr<cloud::Store> store;
    eng::Node* game = nullptr;
    ConfigController* config = nullptr;
    RealtimeDBController* db = nullptr;
};

// Before InitRealtimeDB a profile post only logs and drops its callback, while the other three
// calls answer with a failure. Their variables start with the opposite value, so an unchanged one
// shows that no answer came.
TEST_F(RealtimeDBTest, NothingReachesTheServiceBeforeStartUp) {
    eng::LogCapture log;
    bool called = false;
    db->SetUserUserProfile(db->GetUserProfile("u1"), [&called](bool) { called = true; });
    bool saved = true;
    Prefs::EmailUserLogin("ana@example.com");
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
    EXPECT_FALSE(std::filesystem::exists(CloudFile()));
}

TEST_F(RealtimeDBTest, StartUpPostsTheProfileUnderThisInstallAndTheRootOfTheBuild) {
    CPlayerPrefs::SetString("af_user_id", "1700000000-4242");
    // Test mode sends the records to the debug set, and the release set must stay empty for this
    // owner.
    config->FinalTestMode = true;
    db->InitRealtimeDB();
    Drain();
    Drain();
    auto install = nlohmann::json::parse(Prefs::CloudInstall(), nullptr, false);
    ASSERT_TRUE(install.is_object());
    std::string owner = "install:" + install.value("id", "");
    ASSERT_TRUE(Store().GetProfile(owner, "debug"));
    EXPECT_FALSE(Store().GetProfile(owner, "release"));  // test builds never touch the live records
    // Parsed with the ordered JSON type, since the plain one sorts its keys and could not show
    // that userId is written first.
    auto p = ojson::parse(*Store().GetProfile(owner, "debug"));
    EXPECT_EQ(p["userId"], "1700000000-4242");
    EXPECT_EQ(p["modeTest"], "True");
    EXPECT_EQ(p["abTestGroup"], "NONE");
    EXPECT_EQ(p["goldBeforeBuyIAP"], "0");
    EXPECT_EQ(p["facebookID"], "0");
    EXPECT_EQ(p.size(), 38u);
    EXPECT_EQ(p.begin().key(), "userId");

    // The next post reuses the install; one the service does not know is replaced once.
    Prefs::CloudInstall(nlohmann::json{{"id", "forged"}, {"secret", "x"}}.dump());
    bool ok = false;
    db->SetUserUserProfile(db->GetUserProfile("1700000000-4242"), [&ok](bool done) { ok = done; });
    Drain();
    Drain();
    Drain();
    EXPECT_TRUE(ok);
    EXPECT_NE(nlohmann::json::parse(Prefs::CloudInstall()).value("id", ""), "forged");
}

TEST_F(RealtimeDBTest, ProfileFieldsFromTheStoredCounters) {
    // 7509 seconds are 2 hours (7200), 5 minutes (300) and 9 seconds, shown with the hours padded
    // to six digits.
    CUtils::SetTotalSessionTime(7509);
    CUtils::SetDateInstallApp(eng::DateTime(2025, 1, 1, 0, 0, 0).Ticks());
    // The second part is the level and the fourth the time in ticks. From 1 January 00:00 to 11
    // January 06:00 is 10 days and 6 hours, which counts as 10 whole days.
    CUtils::SetLevelFunnel("0-42-0-" + std::to_string(eng::DateTime(2025, 1, 11, 6, 0, 0).Ticks()));
    // An id made only of blanks is treated as missing and reported as 0.
    CUtils::SetUserIdFB("  ");
    BI::UserProfile p = db->GetUserProfile("u");
    EXPECT_EQ(p.totalSessionTime, "000002:05:09");
    EXPECT_EQ(p.installTime, "01/01/2025 00:00:00");
    EXPECT_EQ(p.levelFirstBuyIAP, "42");
    EXPECT_EQ(p.ofssetDayBuyIAP, "10");
    EXPECT_EQ(p.facebookID, "0");
    for (auto* f : {&p.iadAttribution, &p.iadCampaignId, &p.iadKeywordMatchtype, &p.iadCountryOrRegion})
        EXPECT_EQ(*f, "");  // no search-ads record stored

    // A record with the wrong number of parts is dropped whole: the level stays empty too,
    // although 42 could still be read from it.
    CUtils::SetLevelFunnel("0-42-0");  // not four parts
    p = db->GetUserProfile("u");
    EXPECT_EQ(p.levelFirstBuyIAP, "");
    EXPECT_EQ(p.ofssetDayBuyIAP, "");

    std::string text = RealtimeDBController::LogUserProfile(p);
    EXPECT_EQ(text.rfind("- userId: u\n- langue: ", 0), 0u);
    EXPECT_NE(text.find("\n- ANR Group: G1"), std::string::npos);
}

TEST_F(RealtimeDBTest, MailKeyAndRecordRoundTrip) {
    // Dots are removed and the @ becomes an underscore.
    EXPECT_EQ(RealtimeDBController::ConvertMailToId("ana.b@mail.example.com"), "anab_mailexamplecom");
    BI::UserSavedGame r = RealtimeDBController::BuildUserSavedGame();
    // Day before month, without leading zeros, taken from the clock set in SetUp.
    EXPECT_EQ(r.modify_date, "7/3/2025");
    r.level_max = 12;
    r.remove_ads = true;
    auto back = BI::UserSavedGame::FromJson(r.ToJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ToJson(), r.ToJson());
    // Fields absent from the JSON keep their defaults, so a record with only a mail address is
    // accepted. Text that is not an object, such as the array below, gives no record at all.
    auto sparse = BI::UserSavedGame::FromJson(R"({"mail":"x@y.z"})");
    ASSERT_TRUE(sparse);
    EXPECT_EQ(sparse->level_max, 0);
    EXPECT_FALSE(BI::UserSavedGame::FromJson("[1,2]"));
}

TEST_F(RealtimeDBTest, SyncWithoutASignedInPlayerOnlyLogs) {
    // Start-up is done first, so the logged refusal comes from the missing player and not from an
    // uninitialised layer.
    db->InitRealtimeDB();
    Drain();
    eng::LogCapture log;
    db->CheckGameDataHasbeenInServer();
    Drain();
    EXPECT_TRUE(log.Contains("[FB] GetGameDataFromServer: user not login"));
}

// A stored address is only a claim; the service answers sessions, and only for their account.
TEST_F(RealtimeDBTest, AForgedLoginAddressGetsNothing) {
    db->InitRealtimeDB();
    Drain();
    BI::UserSavedGame owners;
    owners.level_max = 80;
    owners.gold = 9000;
    // Gives the account a real save, so that a callback that did run would have something to hand
    // over.
    PutCloud("ana@example.com", owners);

    Prefs::EmailUserLogin("ana@example.com");  // as wordvesko-prefs set-string would
    EXPECT_FALSE(RealtimeDBController::SignedIn());
    int handed = 0;
    eng::LogCapture log;
    db->CheckGameDataHasbeenInServer([&handed](const BI::UserSavedGame&) { ++handed; });
    bool saved = true, found = true;
    db->PostUserSaveGame([&saved](bool ok) { saved = ok; });
    db->CheckEmailIsOnServer("ana@example.com", [&found](bool f) { found = f; });
    Drain();
    EXPECT_EQ(handed, 0);
    EXPECT_FALSE(saved);
    EXPECT_FALSE(found);
    EXPECT_TRUE(log.Contains("[FB] GetGameDataFromServer: user not login"));

    // A made-up session is refused by the service, and dropped.
    Prefs::CloudSession(nlohmann::json{{"email", "ana@example.com"}, {"token", std::string(64, 'f')}}.dump());
    // SignedIn looks only at what is stored on the device, so a made-up session passes until the
    // service has refused it. The refusal then removes it, and the save keeps its level 80 and
    // gold 9000.
    EXPECT_TRUE(RealtimeDBController::SignedIn());
    db->CheckGameDataHasbeenInServer([&handed](const BI::UserSavedGame&) { ++handed; });
    Drain();
    EXPECT_EQ(handed, 0);
    EXPECT_FALSE(RealtimeDBController::SignedIn());
    EXPECT_EQ(Saved("ana@example.com")["level_max"], 80);
    EXPECT_EQ(Saved("ana@example.com")["gold"], 9000);
}

// A session kept from before the sign-out (a copied preference store) opens nothing either.
TEST_F(RealtimeDBTest, SigningOutEndsTheSessionOnTheService) {
    db->InitRealtimeDB();
    SignIn("ana@example.com");
    // Copied before the sign-out, which removes the stored session. Putting it back restores the
    // device's side only; the service has already ended it.
    std::string copied = Prefs::CloudSession();
    db->SignOutSession();
    Drain();
    EXPECT_FALSE(RealtimeDBController::SignedIn());
    Prefs::CloudSession(copied);
    int handed = 0;
    db->CheckGameDataHasbeenInServer([&handed](const BI::UserSavedGame&) { ++handed; });
    Drain();
    EXPECT_EQ(handed, 0);
    EXPECT_FALSE(RealtimeDBController::SignedIn());
}

TEST_F(RealtimeDBTest, SignedInPlayerWithoutACloudRecordGetsOne) {
    db->InitRealtimeDB();
    SignIn("ana.b@example.com");
    config->levelMaxReached = 6;
    // Set on the device to show that it does not travel: the uploaded record must still say false.
    CUtils::SetRemoveAds(true);
    CUtils::SetIsClaimAchievementPurchase(true);
    db->CheckGameDataHasbeenInServer();
    Drain();
    Drain();
    auto saved = Saved("ana.b@example.com");
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved["mail"], "ana.b@example.com");
    EXPECT_EQ(saved["level_max"], 6);
    EXPECT_EQ(saved["remove_ads"], false);  // an entitlement is never kept in a save
    EXPECT_EQ(saved["achievement_progress"], "purchase") << "the claimed achievements travel with it";
    // Accounts are told apart by the full address, so the same address without its dot has no save
    // of its own.
    EXPECT_TRUE(Saved("anab@example.com").is_null());
    bool found = false;
    db->CheckEmailIsOnServer("ana.b@example.com", [&found](bool f) { found = f; });
    Drain();
    EXPECT_TRUE(found);
}

// The merge rule: the cloud copy stays when it is at least as far in all three measures.
TEST_F(RealtimeDBTest, MergeKeepsTheFurtherCopy) {
    // The daily-challenge record with n completed days (March 2025).
    auto daily = [](int n) {
        nlohmann::json days = nlohmann::json::array();
        for (int d = 1; d <= n; ++d) {
            char dom[32];
            std::snprintf(dom, sizeof dom, "2025-03-%02d", d);
            days.push_back({{"c", true}, {"dom", dom}, {"ti", 0}});
        }
        return nlohmann::json{{"md", {{"2025", {{"3", {{"dd", days}, {"moy", 3}, {"y", 2025}}}}}}}}.dump();
    };
    // The last three columns give the expected result; upMax and upVip are read only when uploaded
    // is true. In the second row the cloud has level 20 and VIP 1, the device 10 and 3. The cloud
    // is behind in one measure, so a record is uploaded with the larger of each: 20 and 3.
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
        cloud.platform = "CLOUD";
        cloud.level_max = c.cloudMax;
        cloud.level_max_vip = c.cloudVip;
        cloud.daily_data = daily(c.cloudDaily);
        // The rows share one account, so each pass writes its cloud record over what the previous
        // one left.
        PutCloud("p@x.io", cloud);
        config->levelMaxReached = c.deviceMax;
        config->SetLevelMaxReachedVip(c.deviceVip);
        Prefs::DailyChallengeData(daily(c.deviceDaily));
        int handed = 0;
        db->CheckGameDataHasbeenInServer([&handed](const BI::UserSavedGame&) { ++handed; });
        Drain();
        Drain();
        // The callback is handed a record once, whether or not the merge ends in an upload.
        EXPECT_EQ(handed, 1) << c.name;
        auto stored = Saved("p@x.io");
        if (c.uploaded) {
            EXPECT_EQ(stored["level_max"], c.upMax) << c.name;
            EXPECT_EQ(stored["level_max_vip"], c.upVip) << c.name;
            EXPECT_EQ(stored["daily_data"], daily(c.deviceDaily)) << c.name;
        } else {
            EXPECT_EQ(stored["level_max"], c.cloudMax) << c.name;
            EXPECT_EQ(stored["platform"], "CLOUD") << c.name;  // still the cloud's own record
        }
    }
}

// Two devices on one address: a write based on an old version is refused, and the merge runs
// again on what the other device wrote.
TEST_F(RealtimeDBTest, AStaleWriteIsMergedWithTheFreshRecord) {
    db->InitRealtimeDB();
    Drain();
    SignIn("p@x.io");
    config->levelMaxReached = 10;
    bool ok = false;
    // This first save succeeds and leaves the device knowing the current version. The write by the
    // other device below makes that version old.
    db->PostUserSaveGame([&ok](bool done) { ok = done; });
    Drain();
    ASSERT_TRUE(ok);

    BI::UserSavedGame ahead;
    ahead.platform = "OTHER";
    ahead.level_max = 50;
    PutCloud("p@x.io", ahead);  // the other device is further: its record stays
    eng::LogCapture log;
    db->PostUserSaveGame([&ok](bool done) { ok = done; });
    Drain();
    Drain();
    // The variable was true from the first save, so false proves that the second callback ran.
    // Level 50 beats 10 and nothing else is behind, so the merge cancels the post.
    EXPECT_FALSE(ok);
    EXPECT_TRUE(log.Contains("CheckGameDataHasbeenInServer Cancel PostUserSaveGame"));
    EXPECT_EQ(Saved("p@x.io")["platform"], "OTHER");

    BI::UserSavedGame behind;
    behind.level_max = 5;
    behind.level_max_vip = 7;
    PutCloud("p@x.io", behind);  // this device is further in levels: it writes, keeping the larger VIP level
    db->PostUserSaveGame([&ok](bool done) { ok = done; });
    Drain();
    Drain();
    EXPECT_TRUE(ok);
    auto stored = Saved("p@x.io");
    // Each measure is merged on its own: level 10 comes from the device and VIP 7 from the other
    // record, while the platform shows that this device wrote last.
    EXPECT_EQ(stored["level_max"], 10);
    EXPECT_EQ(stored["level_max_vip"], 7);
    EXPECT_EQ(stored["platform"], "EDITOR");
}

TEST_F(RealtimeDBTest, ServiceErrorsReachOnlyTheCallbacks) {
    db->InitRealtimeDB();
    Drain();
    SignIn("p@x.io");
    // Cut off only after the sign-in, which needs the service to answer.
    eng::WebConfig::SetReachable(false);
    eng::LogCapture log;
    bool saved = true;
    db->PostUserSaveGame([&saved](bool ok) { saved = ok; });
    int handed = 0;
    db->CheckGameDataHasbeenInServer([&handed](const BI::UserSavedGame&) { ++handed; });
    std::optional<std::string> crash = "unset";
    db->GetListDeviceCrash([&crash](std::optional<std::string> r) { crash = r; });
    bool sent = true;
    db->RequestCode("p@x.io", [&sent](bool ok) { sent = ok; });
    Drain();
    EXPECT_FALSE(saved);
    // Unlike the other calls, the sync does not report an error through its callback; it only logs
    // it.
    EXPECT_EQ(handed, 0);
    EXPECT_FALSE(crash.has_value());
    EXPECT_FALSE(sent);
    EXPECT_TRUE(log.Contains("CheckGameDataHasbeenInServer: error = no network connection"));
    EXPECT_TRUE(log.Contains("GetListDeviceCrash: error = no network connection"));
    EXPECT_TRUE(RealtimeDBController::SignedIn());  // a failed request is no lost session
}

TEST_F(RealtimeDBTest, DeviceListReachesTheMemoryManagerThroughTheLayer) {
    db->InitRealtimeDB();
    Drain();
    std::optional<std::string> got = "unset";
    db->GetListDeviceCrash([&got](std::optional<std::string> r) { got = r; });
    Drain();
    EXPECT_FALSE(got.has_value());  // none set
    // The list is a setting of the release set, not part of an account, so no sign-in is needed to
    // read it.
    Store().PutSetting("release", "remote_device_crash", R"({"devices":["x1"]})");
    db->GetListDeviceCrash([&got](std::optional<std::string> r) { got = r; });
    Drain();
    ASSERT_TRUE(got);
    EXPECT_EQ(nlohmann::json::parse(*got)["devices"][0], "x1");

    // A listed phone whose guard the operator switches on: the memory manager fetches it here.
    auto& phone = DeviceInfo::Current();
    phone.deviceModel = "Pixel 3a";
    phone.operatingSystem = "Android OS 11 / API-30 (RQ3A)";
    phone.systemMemorySize = 3072;
    phone.screenWidth = 1080;
    phone.screenHeight = 1920;
    phone.dpi = 400.5f;
    game->AddComponent<FirebaseAnalyticsController>();
    DeviceCrashConfig remote;
    // Made to match the phone above: Pixel begins its model name, 30 is the API level in its
    // system string, and 3072 is its memory size.
    remote.devices = {DeviceCrash("Pixel", 30, 3072)};
    Prefs::DataRemoteDeviceCrash(remote.ToJson());
    auto* memory = game->AddComponent<MemoryManager>();
    memory->Init();
    // The phone is listed in the stored copy, but the list is not enabled yet, so the guard stays
    // off.
    EXPECT_FALSE(memory->ActiveRemoteDeviceCrash());
    remote.enable = true;
    Store().PutSetting("release", "remote_device_crash", remote.ToJson());
    memory->FetchDeviceCrash();
    Drain();
    EXPECT_TRUE(memory->ActiveRemoteDeviceCrash());
    // The fetched list replaces the stored copy. A single event in the record shows that the
    // earlier, disabled list sent none.
    EXPECT_EQ(Prefs::DataRemoteDeviceCrash(), remote.ToJson());
    auto sent = plat::AnalyticsRecord::Read("device_crash");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["params"]["type"], "block_ads");
    EXPECT_EQ(sent[0]["params"]["api_lv"], 30);
    DeviceInfo::ResetForTests();
}

// The value -1 stands for no group and is read without complaint, 0 is A and 1 is B. Other
// numbers, such as 5 or -3, also give NONE but log an error.
TEST_F(RealtimeDBTest, StoredGroupOutsideItsRangeReadsAsNone) {
    struct Case {
        int stored;
        ABTestGroup group;
        bool error;
    } cases[] = {{-1, ABTestGroup::NONE, false}, {0, ABTestGroup::A, false}, {1, ABTestGroup::B, false},
                 {5, ABTestGroup::NONE, true},   {-3, ABTestGroup::NONE, true}};
    for (auto c : cases) {
        CUtils::SetGroupABTest(c.stored);
        // A new capture for each row, so an error logged for one value is not counted for the
        // next.
        eng::LogCapture log;
        db->InitGroup();
        EXPECT_EQ(RealtimeDBController::abTestGroup, c.group) << c.stored;
        EXPECT_EQ(log.Contains("InitGroup Error"), c.error) << c.stored;
    }
}

// A service file that is no database: one clear line, every call fails cleanly, the file stays.
// A damaged database would stop the in-process service at every start: it goes aside, a new one
// starts, and the log says so.
TEST_F(RealtimeDBTest, ADamagedServiceFileIsSetAsideAndANewOneStarts) {
    // The file has to be in place before start-up, and nothing has created its folder yet.
    std::filesystem::create_directories(CloudFile().parent_path());
    eng::Files::WriteFile(CloudFile(), "{not a database");
    eng::LogCapture log;
    db->InitRealtimeDB();
    bool found = true, sent = false;
    Prefs::EmailUserLogin("p@x.io");
    db->CheckEmailIsOnServer("p@x.io", [&found](bool f) { found = f; });
    db->RequestCode("p@x.io", [&sent](bool ok) { sent = ok; });
    Drain();
    // The stored address has no session behind it, so this answer is false even with a working
    // service. The code request needs no session and shows that the new one is running.
    EXPECT_FALSE(found);
    EXPECT_TRUE(sent) << "the new service answers";
    EXPECT_TRUE(log.Contains("is damaged"));
    EXPECT_FALSE(log.Contains("did not start"));
    int aside = 0;
    for (auto& e : std::filesystem::directory_iterator(CloudFile().parent_path()))
        if (e.path().filename().string().starts_with("cloud.db.corrupt-")) {
            ++aside;
            // The old bytes are kept unchanged under the new name, and exactly one such copy may
            // exist.
            EXPECT_EQ(eng::Files::ReadFile(e.path()).value_or(""), "{not a database");
        }
    EXPECT_EQ(aside, 1);
}

}  // namespace

/*
 * Checks how the game judges a device from its reported system, memory and screen, and how it
 * reacts to low memory. Tests fill the shared DeviceInfo and the stored remote list, then query a
 * MemoryManager, either attached to the running game or built on its own. The crash rules read
 * device and list afresh on each query, whereas the memory tiers are kept after the first answer.
 * Analytics records and a replaceable unload hook show what was reported and freed.
 */
#include <gtest/gtest.h>

#include "foundation/Prefs.h"
#include "online/GameAnalyticsController.h"
#include "platform/analytics/AnalyticsRecord.h"
#include "shell/MemoryManager.h"
#include "tests/shell/ShellFixture.h"

class MemoryManagerTest : public ShellTest {
protected:
    // StartGame has to run first, because the manager is attached to the game node; the extra
    // frame lets the component start before it is queried.
    MemoryManager* AddManager() {
        StartGame();
        memory = game->AddComponent<MemoryManager>();
        Frames(1);
        return memory;
    }
    // A phone-sized screen: 5.5 inches, 16:9.
    static void Phone(int api, int mib, const char* model = "Pixel 3a") {
        auto& d = DeviceInfo::Current();
        d.deviceModel = model;
        // The rules read the API level out of this text, so it keeps the "API-" marker followed by
        // the number.
        d.operatingSystem = "Android OS 11 / API-" + std::to_string(api) + " (RQ3A)";
        d.systemMemorySize = mib;
        d.screenWidth = 1080;
        d.screenHeight = 1920;
        d.dpi = 400.5f;
    }
    MemoryManager* memory = nullptr;
};

TEST_F(MemoryManagerTest, OwnRuleByApiLevelMemoryAndScreen) {
    struct Case {
        const char* os;
        int mib;
        int w, h;
        float dpi;
        bool crashProne;
    };
    // The memory limit depends on the screen: a phone is crash-prone at 1536 and not at 1537,
    // while the tablet is at 1024 but not at 1100. An API level read as 0 counts as an old system
    // whatever the memory.
    const Case cases[] = {
        {"Android OS 8.1 / API-27", 4096, 1080, 1920, 400.5f, true},  // old system
        {"Android OS 11 / API-30", 1536, 1080, 1920, 400.5f, true},   // small phone
        {"Android OS 11 / API-30", 1537, 1080, 1920, 400.5f, false},
        {"Android OS 11 / API-30", 1100, 1200, 1920, 323.5f, false},  // 7-inch 16:10 tablet
        {"Android OS 11 / API-30", 1024, 1200, 1920, 323.5f, true},
        {"Android OS 11 / API-x", 4096, 1080, 1920, 400.5f, true},    // unreadable level: 0
        {"Android OS 11", 4096, 1080, 1920, 400.5f, true},            // no level at all: 0
    };
    AddManager();
    for (const auto& c : cases) {
        // One manager serves every row, which works because this rule keeps no earlier answer.
        auto& d = DeviceInfo::Current();
        d.operatingSystem = c.os;
        d.systemMemorySize = c.mib;
        d.screenWidth = c.w;
        d.screenHeight = c.h;
        d.dpi = c.dpi;
        EXPECT_EQ(memory->IsDeviceCrashIgnoreRemote(), c.crashProne) << c.os << " " << c.mib << " " << c.w;
    }
}

TEST_F(MemoryManagerTest, PhoneOrTabletByDiagonalAndAspect) {
    struct Case {
        int w, h;
        float dpi;
        DeviceType type;
    };
    // Size alone does not decide: the second and third screens both measure about 7 inches, but
    // their aspect ratios are 2.0 and 1.6, and the longer one counts as a phone.
    const Case cases[] = {{1080, 1920, 400.5f, DeviceType::PHONE},   // 5.5 in, 16:9
                          {1080, 2160, 352.f, DeviceType::PHONE},    // 7 in, 18:9
                          {1200, 1920, 323.5f, DeviceType::TABLET}}; // 7 in, 16:10
    for (const auto& c : cases) {
        auto& d = DeviceInfo::Current();
        d.screenWidth = c.w;
        d.screenHeight = c.h;
        d.dpi = c.dpi;
        EXPECT_EQ(DeviceTypeChecker::GetDeviceType(), c.type) << c.w << "x" << c.h;
    }
}

TEST_F(MemoryManagerTest, TiersFromTotalMemoryAreKeptForTheRun) {
    const std::pair<int64_t, std::pair<bool, bool>> cases[] = {
        {2048, {true, true}}, {3000, {false, true}}, {3073, {false, false}}};
    for (auto [mib, tiers] : cases) {
        DeviceInfo::Current().totalMem = mib * MemoryManager::kMegabyte;
        // A new manager for each row, since the tiers are remembered per object; medium also holds
        // for low devices.
        MemoryManager m;
        EXPECT_EQ(m.IsDeviceLevelLow(), tiers.first) << mib;
        EXPECT_EQ(m.IsDeviceLevelMedium(), tiers.second) << mib;
        // Eight gigabytes in bytes do not fit in 32 bits, hence the cast before multiplying. The
        // changed total must not alter the answer already given.
        DeviceInfo::Current().totalMem = 8192 * int64_t(MemoryManager::kMegabyte);
        EXPECT_EQ(m.IsDeviceLevelLow(), tiers.first) << "cached";
    }
    DeviceInfo::Current().totalMem.reset();
    DeviceInfo::Current().systemMemorySize = 1900;  // no memory information: the engine's size
    MemoryManager m;
    EXPECT_TRUE(m.IsDeviceLevelLow());
    EXPECT_EQ(m.GetAvailMemory(), 0);
}

TEST_F(MemoryManagerTest, RemoteListMatchesAContainedModelWithTheSameNumbers) {
    Phone(30, 3072, "  SM-A105FN Galaxy ");
    DeviceCrashConfig remote;
    // The entry matches as a part of the model name, ignoring case, but API level and memory must
    // be equal. At 3072 the device's own rule stays quiet, so the match comes from the list: 3000
    // or API 31 ends it.
    remote.devices = {DeviceCrash("sm-a105", 30, 3072)};
    Prefs::DataRemoteDeviceCrash(remote.ToJson());
    AddManager();
    EXPECT_TRUE(memory->IsDeviceCrash());
    DeviceInfo::Current().systemMemorySize = 3000;
    EXPECT_FALSE(memory->IsDeviceCrash());
    DeviceInfo::Current().systemMemorySize = 3072;
    DeviceInfo::Current().operatingSystem = "API-31";
    EXPECT_FALSE(memory->IsDeviceCrash());
}

TEST_F(MemoryManagerTest, AListedDeviceWithTheGuardOffStillRunsAds) {
    Phone(30, 3072);
    DeviceCrashConfig remote;
    remote.devices = {DeviceCrash("Pixel", 30, 3072)};
    Prefs::DataRemoteDeviceCrash(remote.ToJson());
    AddManager();
    memory->Init();
    // Being listed and having the guard active are separate answers: the list names this device,
    // but enable was not switched on.
    EXPECT_TRUE(memory->IsDeviceCash());
    EXPECT_FALSE(memory->ActiveRemoteDeviceCrash());
    // The guard switched on remotely: RealtimeDBTest.DeviceListReachesTheMemoryManagerThroughTheLayer.
}

TEST_F(MemoryManagerTest, BlockedUsersAndUnreadableCachedLists) {
    Phone(33, 6144);
    AddManager();
    std::string me = GameAnalyticsController::GetAfUserId();
    DeviceCrashConfig remote;
    // Blocking ads for this user already makes the device count as crash-prone, without blocking
    // everything.
    remote.userBlockAds = {me};
    remote.userBlockAll = {"someone-else"};
    Prefs::DataRemoteDeviceCrash(remote.ToJson());
    EXPECT_TRUE(memory->IsDeviceCrash());
    EXPECT_FALSE(memory->IsUserBlockAll(me));
    remote.userBlockAll.push_back(me);
    Prefs::DataRemoteDeviceCrash(remote.ToJson());
    EXPECT_TRUE(memory->IsUserBlockAll(me));

    // Text that cannot be parsed acts like an empty, disabled list, so no user or device is
    // blocked by it.
    Prefs::DataRemoteDeviceCrash("{not json");
    EXPECT_FALSE(memory->IsUserBlockAll(me));
    EXPECT_FALSE(memory->IsDeviceCrash());
    EXPECT_FALSE(memory->CurrentConfig().enable);

    Prefs::DataRemoteDeviceCrash(remote.ToJson());
    memory->FetchDeviceCrash();  // no database here, nothing fetched: the stored text stays
    EXPECT_EQ(Prefs::DataRemoteDeviceCrash(), remote.ToJson());
    auto sent = plat::AnalyticsRecord::Read("device_crash");
    ASSERT_EQ(sent.size(), 1u);
    // The user is now on both lists, and a single event names the stronger block.
    EXPECT_EQ(sent[0]["params"]["type"], "block_all");
}

TEST_F(MemoryManagerTest, OneLowMemoryHandlingPerMinute) {
    AddManager();
    memory->Init();
    int freed = 0;
    // The hook refers to a local counter, so it has to be cleared before the test returns.
    MemoryManager::unloadUnusedAssets = [&] { ++freed; };
    MemoryManager::lowMemory.Raise();
    Seconds(10.f);
    MemoryManager::lowMemory.Raise();
    EXPECT_EQ(plat::AnalyticsRecord::Read("low_memory").size(), 1u);
    // The second signal, 10 s after the first, was dropped. The third comes 70 s after the first,
    // past the minute, and is handled, which makes two reports and two unloads.
    Seconds(60.f);
    MemoryManager::lowMemory.Raise();
    auto sent = plat::AnalyticsRecord::Read("low_memory");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1]["params"]["level"], 1);
    EXPECT_EQ(sent[1]["params"]["memory_state"], "Low");
    EXPECT_EQ(freed, 2);
    EXPECT_TRUE(memory->OnLowMemory());
    keeper->ResetParametersForNewSession();  // a new session clears the flag too
    EXPECT_FALSE(memory->OnLowMemory());
    MemoryManager::unloadUnusedAssets = nullptr;
}

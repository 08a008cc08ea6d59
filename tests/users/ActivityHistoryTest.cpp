/*
 * Drives the thirty-day activity history through repeated starts on chosen dates and checks what
 * is kept in the preferences. Each check passes a date to UserManager::CheckHistoryUser, which
 * combines the stored days with the exit records that ApplicationExitInfo gets from its bridge.
 * The tests replace that bridge to play the system's answer: no bridge, an empty list, some
 * records or a failed call. Results are read back through CUtils::GetHistoryUser, or as the raw
 * stored text where nothing may change.
 */
#include "UsersFixture.h"
#include "engine/Log.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/Prefs.h"
#include "online/UserManager.h"

namespace {

using Exit = ApplicationExitInfo::ExitInfo;

// Exit records carry UTC milliseconds while the tests think in local days, so the time is
// converted before scaling.
int64_t UnixMs(eng::DateTime local) { return int64_t(local.ToUtc().ToUnixSeconds() * 1000.0); }

class ActivityHistoryTest : public UsersFixture {
protected:
    // The same moment to which UsersFixture::SetUp sets the clock.
    const eng::DateTime today{2026, 3, 10, 12, 0, 0};
    static std::vector<int> Statuses(const HistoryUser& h) {
        std::vector<int> s;
        for (auto& d : h.statusDays) s.push_back(d.status);
        return s;
    }
    // The records are captured by value, so they outlive the call, and the requested maximum is
    // ignored.
    void Exits(std::vector<Exit> records) {
        ApplicationExitInfo::SetBridge([records](int) { return std::optional(records); });
    }
};

// No bridge gives one marker record with -1 in Reason and TimeStamp; a bridge that returns an
// empty list gives an empty list, so callers can tell "unsupported" from "no exits".
TEST(ApplicationExitInfoTest, WithoutASystemBridgeTheAnswerIsTheUnsupportedRecord) {
    ApplicationExitInfo::SetBridge(nullptr);
    EXPECT_FALSE(ApplicationExitInfo::IsSupported());
    auto r = ApplicationExitInfo::GetExitReasons(10);
    ASSERT_TRUE(r && r->size() == 1);
    EXPECT_EQ((*r)[0].Reason, -1);
    EXPECT_EQ((*r)[0].TimeStamp, -1);
    EXPECT_EQ((*r)[0].Description, "Not support Android < 11");

    ApplicationExitInfo::SetBridge([](int) { return std::optional(std::vector<Exit>{}); });
    EXPECT_TRUE(ApplicationExitInfo::GetExitReasons(10)->empty());
    ApplicationExitInfo::SetBridge(nullptr);
}

TEST_F(ActivityHistoryTest, FirstStartStoresThirtyDaysWithTodayActive) {
    UserManager::CheckHistoryUser(today);
    HistoryUser h = CUtils::GetHistoryUser();
    ASSERT_EQ(h.statusDays.size(), 30u);
    // Today counts as one of the thirty, so the first day is 29 days back: March 10 gives February
    // 9.
    EXPECT_EQ(h.statusDays.front().dayActive, "02/09/2026");
    EXPECT_EQ(h.statusDays.back().dayActive, "03/10/2026");
    EXPECT_EQ(h.statusDays.back().status, 1);
    EXPECT_EQ(h.statusDays[28].status, 0);
    EXPECT_FALSE(CPlayerPrefs::GetString("HistoryUser", "").empty());
}

TEST_F(ActivityHistoryTest, IdleDaysAreAppendedAndTheOldestDropped) {
    UserManager::CheckHistoryUser(today);
    HistoryUser before = CUtils::GetHistoryUser();
    UserManager::CheckHistoryUser(today.AddDays(3));
    HistoryUser h = CUtils::GetHistoryUser();
    ASSERT_EQ(h.statusDays.size(), 30u);
    // Days 11, 12 and 13 come in, so the three oldest go and the former fourth entry leads.
    EXPECT_EQ(h.statusDays.front().dayActive, before.statusDays[3].dayActive);
    auto s = Statuses(h);
    // March 10 active, 11 and 12 idle, 13 active.
    EXPECT_EQ(std::vector<int>(s.end() - 4, s.end()), (std::vector<int>{1, 0, 0, 1}));
}

TEST_F(ActivityHistoryTest, LongAbsenceKeepsOnlyTheLastThirtyDays) {
    UserManager::CheckHistoryUser(today);
    UserManager::CheckHistoryUser(today.AddDays(45));
    HistoryUser h = CUtils::GetHistoryUser();
    ASSERT_EQ(h.statusDays.size(), 30u);
    EXPECT_EQ(h.statusDays.back().dayActive, today.AddDays(45).Format("MM/dd/yyyy"));
    auto s = Statuses(h);
    // The window now runs from March 26 to April 24, so the active March 10 has dropped out and
    // the other 29 days are idle.
    EXPECT_EQ(std::count(s.begin(), s.end(), 0), 29);
    EXPECT_EQ(s.back(), 1);
}

TEST_F(ActivityHistoryTest, ClockMovedBackLeavesTheDaysAsTheyAre) {
    UserManager::CheckHistoryUser(today);
    std::string stored = CPlayerPrefs::GetString("HistoryUser", "");
    UserManager::CheckHistoryUser(today.AddDays(-2));
    EXPECT_EQ(CPlayerPrefs::GetString("HistoryUser", ""), stored);
}

TEST_F(ActivityHistoryTest, AnAbnormalExitIsCountedOnceOnItsDay) {
    eng::DateTime morning = today.Date().AddHours(8), night = today.Date().AddHours(1);
    // Newest first, as the system gives them; a crash (reason 4) is not counted.
    Exits({{6, UnixMs(morning), "anr"}, {6, UnixMs(night), "anr"}, {4, UnixMs(morning), "crash"}});
    UserManager::CheckHistoryUser(today);
    HistoryUser h = CUtils::GetHistoryUser();
    EXPECT_EQ(h.statusDays.back().status, 2);  // active, plus the newest exit of the day
    EXPECT_EQ(h.statusDays.back().lastTimeAnr, UnixMs(morning));
    EXPECT_EQ(Prefs::AnrCountUser(), 1);

    // The stored lastTimeAnr marks the morning exit as already counted, so neither the status nor
    // the counter rises again.
    UserManager::CheckHistoryUser(today);  // the next run sees the same records
    EXPECT_EQ(CUtils::GetHistoryUser().statusDays.back().status, 2);
    EXPECT_EQ(Prefs::AnrCountUser(), 1);
}

TEST_F(ActivityHistoryTest, ExitsOutsideTheWindowAndUnreadableHistoriesChangeNothing) {
    Exits({{6, UnixMs(today.AddDays(-40)), "old"}});
    UserManager::CheckHistoryUser(today);
    EXPECT_EQ(Prefs::AnrCountUser(), 0);

    // A failing system call stores nothing; the days come again at the next start.
    std::string stored = CPlayerPrefs::GetString("HistoryUser", "");
    // An empty optional means that the call failed, unlike an empty list; even a new day is not
    // appended then.
    ApplicationExitInfo::SetBridge([](int) { return std::optional<std::vector<Exit>>(); });
    UserManager::CheckHistoryUser(today.AddDays(1));
    EXPECT_EQ(CPlayerPrefs::GetString("HistoryUser", ""), stored);

    for (const char* broken : {R"({"statusDays":[{"dayActive":"13/45/2026","lastTimeAnr":0,"status":1}]})",
                               R"({"statusDays":[]})"}) {
        CPlayerPrefs::SetString("HistoryUser", broken);
        // An exit dated today would raise the counter if the broken history were processed, so a
        // count of 0 shows that the check stopped before that.
        Exits({{6, UnixMs(today), "anr"}});
        eng::LogCapture log;
        UserManager::CheckHistoryUser(today);
        EXPECT_EQ(CPlayerPrefs::GetString("HistoryUser", ""), broken);
        EXPECT_EQ(Prefs::AnrCountUser(), 0);
        EXPECT_TRUE(log.Contains("[History]"));
    }
}

}  // namespace

// Local funnel records: the first-purchase level, the level-information stamps, the funnel
// order, and the readers of the stored records.
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/CUtilsTime.h"
#include "online/LocalFunnel.h"
#include "tests/analytics/AnalyticsFixture.h"

namespace {

class LocalFunnelTest : public AnalyticsFixture {
protected:
    // The base set-up has to run before StartOnline, and each test below then begins with the game
    // already online.
    void SetUp() override {
        AnalyticsFixture::SetUp();
        StartOnline();
    }
};

TEST_F(LocalFunnelTest, FirstPurchaseStoresTheLevelOnceAndADamagedFunnelIsLeftAlone) {
    ConfigController::CurrentWorld(0);
    ConfigController::CurrentSubWorld(4);
    ConfigController::CurrentLevel(1);
    // The level index counts from zero: world 0, sub-world 4 and level 1 give 4 * 10 + 1 = 41. The
    // funnel record below holds the level as players count it, 42.
    ASSERT_EQ(LocalFunnel::GetLevelCurrent(), 41);
    LocalFunnel::CallPostLevelFunnelIAP();
    std::string stored = CUtils::GetLevelFunnel();
    // The record is four fields joined by dashes. The purchase fills the second with the level and
    // the last with the UTC ticks, and leaves the others at 0.
    EXPECT_EQ(stored, "0-42-0-" + std::to_string(eng::Clock::UtcNow().Ticks()));
    // The clock moves so that a second write would change the ticks and show up in the comparison.
    eng::Clock::Move(eng::TimeSpan::FromMinutes(5));
    LocalFunnel::CallPostLevelFunnelIAP();
    EXPECT_EQ(CUtils::GetLevelFunnel(), stored);

    // Three fields where four are expected, one of them not a number. The hint call must leave the
    // text exactly as it is.
    CUtils::SetLevelFunnel("0-x-0");
    LocalFunnel::CallPostLevelFunnelHint();
    EXPECT_EQ(CUtils::GetLevelFunnel(), "0-x-0");
}

TEST_F(LocalFunnelTest, PassingLevel50StoresTheDaysSinceInstallOnce) {
    CUtils::SetDateInstallApp(eng::Clock::UtcNow().Ticks());
    // Three days and five hours count as 3 whole days.
    eng::Clock::Move(eng::TimeSpan(3, 5, 0, 0));
    LocalFunnel::CallPostLevelFunnelPassLevel50();
    EXPECT_EQ(CUtils::GetOffsetDayPassLevel50(), 3);
    // Now five days and five hours after the install; the stored 3 must not become 5.
    eng::Clock::Move(eng::TimeSpan(2, 0, 0, 0));
    LocalFunnel::CallPostLevelFunnelPassLevel50();
    EXPECT_EQ(CUtils::GetOffsetDayPassLevel50(), 3);
    EXPECT_EQ(CUtils::GetLevelFunnel(), "0-0-0-0");
}

TEST_F(LocalFunnelTest, EachLevelStampIsWrittenOnceAndAnEndedLevelRefusesAStart) {
    config->levelMaxReached = 7;
    // The first flag asks for a start stamp and the second for an end stamp. A level with no entry
    // yet gets one here, holding an end and an empty start.
    LocalFunnel::SetListInforLevel(false, true);  // win dialog before any start
    auto list = ListInforLevel::FromJson(CUtils::GetListInforLevel());
    ASSERT_EQ(list.levels.size(), 1u);
    EXPECT_EQ(list.levels[0].start, "");
    std::string end = list.levels[0].end;
    EXPECT_EQ(end, CUtils::ConvertDateTimeFunnelD0(eng::Clock::UtcNow()));
    eng::Clock::Move(eng::TimeSpan::FromMinutes(3));
    // The level already has its end, so the start is refused, and the second end request keeps the
    // first stamp although three minutes have passed.
    LocalFunnel::SetListInforLevel(true, false);
    LocalFunnel::SetListInforLevel(false, true);
    list = ListInforLevel::FromJson(CUtils::GetListInforLevel());
    EXPECT_EQ(list.levels[0].start, "");
    EXPECT_EQ(list.levels[0].end, end);

    // A new highest level gets an entry of its own, appended after the one for level 7.
    config->levelMaxReached = 8;
    LocalFunnel::SetListInforLevel(true, false);
    LocalFunnel::SetListInforLevel(true, false);
    list = ListInforLevel::FromJson(CUtils::GetListInforLevel());
    ASSERT_EQ(list.levels.size(), 2u);
    EXPECT_FALSE(list.levels[1].start.empty());

    // The reader places the entries by level number, not by list position. Level 7 gives its end
    // stamp, level 8 was started but not ended and gives the text "null", and level 9 has no
    // entry, so its slot holds no value at all.
    FunnelLevel f = LocalFunnel::GetListInforLevel();
    EXPECT_EQ(f.LV[7], end);
    EXPECT_EQ(f.LV[8], "null");
    EXPECT_FALSE(f.LV[9].has_value());
}

TEST_F(LocalFunnelTest, FunnelEventOrder) {
    // Each name maps to its place in the funnel: "start_lv2" at 7 comes right after
    // "mini_game_outtro" at 6. Spaces around a name are ignored, as " start_lv11 " shows, and an
    // unknown name gives -1.
    struct Case { const char* name; int index; };
    for (Case c : {Case{"start_lv1", 0}, Case{"mini_game_outtro", 6}, Case{"start_lv2", 7}, Case{"", 40},
                   Case{" start_lv11 ", 39}, Case{"rate_close_lv51", 191}, Case{"start_lv51", 190},
                   Case{"change_bg_lv50", 189}, Case{"unknown", -1}})
        EXPECT_EQ(LocalFunnel::GetIndexEventName(c.name), c.index) << c.name;
}

TEST_F(LocalFunnelTest, LevelByDayKeepsThirtyOneDaysAndReportsBadRecords) {
    CUtils::SetDateInstallAppLocal(eng::Clock::Now().Ticks());
    config->levelMaxReached = 12;
    // Two days after the local install stamp the level reached goes into slot 2, so slot 0 is the
    // install day and the 31 slots run to day 30.
    eng::Clock::Move(eng::TimeSpan(2, 0, 0, 0));
    auto j = nlohmann::json::parse(LocalFunnel::GetLevelAchieveByDate());
    ASSERT_EQ(j["levels"].size(), 31u);
    EXPECT_EQ(j["levels"][2], 12);
    // Reading the list also stores it, so the saved record must hold the same value.
    EXPECT_EQ(nlohmann::json::parse(CUtils::GetLevelAchieveByDate())["levels"][2], 12);

    // A stored list of the wrong length is handed back with its three entries, neither padded to
    // 31 nor overwritten in storage.
    CUtils::SetLevelAchieveByDate(R"({"levels":[1,2,3]})");
    EXPECT_EQ(nlohmann::json::parse(LocalFunnel::GetLevelAchieveByDate())["levels"].size(), 3u);
    EXPECT_EQ(CUtils::GetLevelAchieveByDate(), R"({"levels":[1,2,3]})");
}

TEST_F(LocalFunnelTest, SmallReaders) {
    // Two parallel arrays: the time at a position belongs to the level at the same position, so
    // "10" goes with level 3 and becomes "lv3".
    CUtils::SetLevelPassTime(R"({"timeLevels":["10","25"],"levels":[3,4]})");
    EXPECT_EQ(LocalFunnel::GetTimeLevelToDb(), R"({"lv3":"10","lv4":"25"})");
    CUtils::SetLevelPassTime("");
    EXPECT_EQ(LocalFunnel::GetTimeLevelToDb(), "{}");

    EXPECT_EQ(LocalFunnel::FormatTimeSeconds(12.3456), "12.3");
    EXPECT_EQ(LocalFunnel::FormatTimeSeconds(12), "12");
    // Year-month-day turns into month/day/year, so 01/02/2026 is the second of January. Text that
    // is not such a date is returned unchanged.
    EXPECT_EQ(LocalFunnel::ConvertInstallTime("2026-01-02 03:04:05"), "01/02/2026 03:04:05");
    EXPECT_EQ(LocalFunnel::ConvertInstallTime("soon"), "soon");

    EXPECT_EQ(LocalFunnel::GetAfMediaSource(), "");
    CUtils::SetConversionData(R"({"af_status":"Non-organic","media_source":"net","campaign":"Spring-FK-1"})");
    EXPECT_EQ(LocalFunnel::GetAfMediaSource(), "net");
    EXPECT_TRUE(LocalFunnel::ISFromCampainFake());
    // An organic install has no media source in its data and reads as lower-case "organic", while
    // its campaign name counts as no campaign.
    CUtils::SetConversionData(R"({"af_status":"Organic","campaign":"Organic"})");
    EXPECT_EQ(LocalFunnel::GetAfMediaSource(), "organic");
    EXPECT_EQ(LocalFunnel::GetAfCampaign(), "");
    CUtils::SetConversionData("{broken");
    EXPECT_EQ(LocalFunnel::GetAfCampaign(), "");
}

TEST_F(LocalFunnelTest, AdViewTrackingOpensAndClearsItsRecord) {
    CUtils::SetAfUserId("123-abc");
    // The network name is cached before the view opens; the record opened next takes its
    // "networkShow" from here.
    LocalFunnel::CacheAdsTrackingRW("netRW");
    LocalFunnel::PushAdsTracking(false, "RW", "c1");
    auto open = nlohmann::json::parse(CUtils::GetAdsTracking());
    EXPECT_EQ(open["networkShow"], "netRW");
    // A view is recorded as lost, with duration "-1", from the moment it opens. One that is never
    // closed therefore already reads as lost.
    EXPECT_EQ(open["status"], "lost");
    EXPECT_EQ(open["duration"], "-1");
    std::string id = open["idRandom"];
    EXPECT_EQ(id.substr(0, 4), "123-");
    // The four characters "123-" from the start of the user id plus five more make 9.
    EXPECT_EQ(id.size(), 9u);
    LocalFunnel::PushAdsTracking(true, "RW", "c2");
    EXPECT_EQ(CUtils::GetAdsTracking(), "");
}

}  // namespace

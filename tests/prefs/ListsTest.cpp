// Stored lists and records: trivia levels, answers, daily progress per language, quest and
// garden lists, collect events, the quad-chapter day, and the two JSON records.
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/Prefs.h"
#include "tests/prefs/PrefsCatalogueFixture.h"

class ListsTest : public CatalogueFixture {};

using LevelsDone = std::map<int, std::vector<int>>;

// In the stored text an underscore separates the three landmarks and a bar separates levels within
// one. "4|7__" thus reads as levels 4 and 7 for landmark 0 and empty lists for 1 and 2.
TEST_F(ListsTest, TriviaLevelsDoneRoundTrip) {
    // A fresh store still gives the three landmarks with empty lists, so callers can look up 0, 1
    // and 2 without checking for a missing entry.
    EXPECT_EQ(CUtils::GetLevelDone(), (LevelsDone{{0, {}}, {1, {}}, {2, {}}}));
    CPlayerPrefs::SetString("level_donee", "4|7__");
    LevelsDone done = CUtils::GetLevelDone();
    EXPECT_EQ(done, (LevelsDone{{0, {4, 7}}, {1, {}}, {2, {}}}));
    // Removes the hand-written text, so the next check can pass only on what SetLevelDone wrote.
    CPlayerPrefs::DeleteKey("level_donee");
    CUtils::SetLevelDone(done);
    EXPECT_EQ(CPlayerPrefs::GetString("level_donee"), "4|7__");
    CUtils::SetLevelDone({{0, {1}}, {1, {2, 3}}, {2, {9}}});
    EXPECT_EQ(CPlayerPrefs::GetString("level_donee"), "1_2|3_9");
}

// Damage costs the broken piece and not the whole progress. In the fourth case the empty piece
// between the bars and the blank middle landmark are dropped, and 99999999999 goes too because it
// exceeds the 32-bit maximum of 2147483647. In the last case the fourth landmark is ignored.
TEST_F(ListsTest, DamagedTriviaTextSkipsBadPiecesAndFillsMissingLandmarks) {
    struct Case {
        const char* stored;
        LevelsDone expected;
    };
    const Case cases[] = {
        {"4|x|7__", {{0, {4, 7}}, {1, {}}, {2, {}}}},
        {"4", {{0, {4}}, {1, {}}, {2, {}}}},
        {"1_2", {{0, {1}}, {1, {2}}, {2, {}}}},
        {"1||2_ _3|99999999999", {{0, {1, 2}}, {1, {}}, {2, {3}}}},
        {"1_2_3_4", {{0, {1}}, {1, {2}}, {2, {3}}}},
    };
    for (const Case& c : cases) {
        CPlayerPrefs::SetString("level_donee", c.stored);
        // A new capture per case, opened after the text is stored, so a message logged for an
        // earlier case cannot satisfy this one.
        eng::LogCapture log;
        EXPECT_EQ(CUtils::GetLevelDone(), c.expected) << c.stored;
        EXPECT_GT(log.Entries().size(), 0u) << c.stored << " should be logged";
    }
}

// Answers are positional, so the empty piece in "CAT||DOG" stays as a middle element, unlike in
// the trivia list, where empty pieces are dropped.
TEST_F(ListsTest, AnswerProgressKeepsEmptyPiecesAndOnlyStoresOnTheNewestLevel) {
    StartGame();
    CUtils::SetAnswerProgress("CAT||DOG");
    EXPECT_EQ(CUtils::GetAnswerProgress(), (std::vector<std::string>{"CAT", "", "DOG"}));
    // Empty text reads as no answers at all, not as a list with one empty answer.
    CUtils::SetAnswerProgress("");
    EXPECT_TRUE(CUtils::GetAnswerProgress().empty());
    // Puts back a known value that the blocked write further down could have changed.
    CUtils::SetAnswerProgress("CAT");
    ConfigController::UnlockedLevel(3);  // now replaying an older level
    CUtils::SetAnswerProgress("DOG");
    // The write of DOG during the replay is dropped without an error, while reading still returns
    // the newest level's answers.
    EXPECT_EQ(CUtils::GetAnswerProgress(), std::vector<std::string>{"CAT"});
}

// One day record holds a separate text per language: index 0 goes to dl, 1 to dlFr and 2 to dlGe.
// Switching the language changes which field the same two accessors use.
TEST_F(ListsTest, DailyProgressIsKeptPerLanguage) {
    LanguageControl* lang = AddLanguageHolder();
    StartDaily(eng::DateTime(2025, 3, 14));
    lang->SetLanguage(1);
    CUtils::SetDataLevelProgressDaily("10F");
    EXPECT_EQ(CUtils::GetDataLevelProgressDaily(), "10F");
    lang->SetLanguage(0);
    // Language 1 already has text here, yet language 0 reads empty: a language without progress
    // does not fall back to another one.
    EXPECT_EQ(CUtils::GetDataLevelProgressDaily(), "");
    CUtils::SetDataLevelProgressDaily("01E");
    lang->SetLanguage(2);
    EXPECT_EQ(CUtils::GetDataLevelProgressDaily(), "");
    CUtils::SetDataLevelProgressDaily("11G");
    // Looks at the record itself, since the accessors alone would not show which field a text
    // landed in.
    DailyChallengeDayData day = daily->GetDayData(eng::DateTime(2025, 3, 14));
    EXPECT_EQ(day.dl, "01E");
    EXPECT_EQ(day.dlFr, "10F");
    EXPECT_EQ(day.dlGe, "11G");
    // The write went to the day in IndexDayClick and left the following day without a record.
    EXPECT_FALSE(daily->HasDayData(eng::DateTime(2025, 3, 15)));
}

// Clearing affects the current language of the clicked day. It empties the field and does not
// remove the record, so the text of language 0 is still there afterwards.
TEST_F(ListsTest, ClearingDailyProgressEmptiesTheDayRecordOfTheCurrentLanguage) {
    LanguageControl* lang = AddLanguageHolder();
    StartDaily(eng::DateTime(2025, 3, 14));
    lang->SetLanguage(0);
    CUtils::SetDataLevelProgressDaily("0110");
    lang->SetLanguage(1);
    CUtils::SetDataLevelProgressDaily("1111");
    CUtils::ClearDataLevelProgressDaily();
    EXPECT_EQ(CUtils::GetDataLevelProgressDaily(), "");
    // Checked apart from the text: the old key has to stay present with empty text and not be
    // deleted.
    EXPECT_TRUE(CPlayerPrefs::HasKey("level_progress_daily"));
    EXPECT_EQ(CPlayerPrefs::GetString("level_progress_daily"), "");
    lang->SetLanguage(0);
    EXPECT_EQ(CUtils::GetDataLevelProgressDaily(), "0110");
    // Moves to a day that has no record yet, to show that clearing does not create one.
    daily->IndexDayClick = eng::DateTime(2025, 3, 20);
    CUtils::ClearDataLevelProgressDaily();
    EXPECT_FALSE(daily->HasDayData(eng::DateTime(2025, 3, 20))) << "clearing a day without progress stores nothing";
    // Without the daily challenge only the old key is written.
    DailyChallengeController::Instance = nullptr;
    CUtils::ClearDataLevelProgressDaily();
    EXPECT_EQ(CUtils::GetDataLevelProgressDaily(), "");
}

// Quest lists are joined with dashes and event types with commas, the latter as numbers: BUTTERFLY
// is 0 and SAFARI_COLLECTION is 2. Renumbering those enumerators would change what saved lists
// mean.
TEST_F(ListsTest, QuestListsAndCollectEvents) {
    CUtils::SetDailyQuestItems({3, 0, 10});
    EXPECT_EQ(CPlayerPrefs::GetString("DailyQuestItems"), "3-0-10");
    EXPECT_EQ(CUtils::GetDailyQuestItems(), (std::vector<int>{3, 0, 10}));
    // An empty list is stored as empty text and has to come back empty, not as a list with a
    // single zero.
    CUtils::SetQuestComplete({});
    EXPECT_EQ(CPlayerPrefs::GetString("DailyQuestComplete"), "");
    EXPECT_TRUE(CUtils::GetDailyQuestComplete().empty());
    // The dash is a separator and not a sign: "4-x--5" splits into 4, x, an empty piece and 5. The
    // middle two are dropped and the last is read as 5, not as minus 5.
    CPlayerPrefs::SetString("DailyQuestComplete", "4-x--5");
    EXPECT_EQ(CUtils::GetDailyQuestComplete(), (std::vector<int>{4, 5}));

    CUtils::SetRewardEventType({});
    EXPECT_EQ(CPlayerPrefs::GetString("ListRewardEventType"), "");
    EXPECT_TRUE(CUtils::GetRewardEventType().empty());
    CUtils::SetRewardEventType({RewardEventType::BUTTERFLY, RewardEventType::SAFARI_COLLECTION});
    EXPECT_EQ(CPlayerPrefs::GetString("ListRewardEventType"), "0,2");
    // Bad pieces are skipped and the stored order is kept, so 2 comes before 0 in the result.
    CPlayerPrefs::SetString("ListRewardEventType", "2,x,0");
    EXPECT_EQ(CUtils::GetRewardEventType(),
              (std::vector<RewardEventType>{RewardEventType::SAFARI_COLLECTION, RewardEventType::BUTTERFLY}));
}

TEST_F(ListsTest, GardenListsStartFullAndSurviveDamage) {
    // Here the first read does store its default, nine entries of 20, as the next check shows.
    EXPECT_EQ(CUtils::GetLstCocoon(), std::vector<int>(9, 20));
    EXPECT_EQ(CPlayerPrefs::GetString("lst_cocoon"), "20|20|20|20|20|20|20|20|20");
    // Positions outside 0 to 8 are clamped to the nearest end: 12 changes the last entry and -3
    // the first.
    CUtils::SetLstCocoon(12, 5);
    EXPECT_EQ(CUtils::GetLstCocoon().back(), 5);
    CUtils::SetLstCocoon(-3, 1);
    EXPECT_EQ(CUtils::GetLstCocoon().front(), 1);
    EXPECT_EQ(CUtils::GetLstButterfliesGarden(), std::vector<int>(9, 0));

    // Dropping x moves 7 from the third place to the second, and the list is then filled up to
    // nine with the default 20. Entries after a damaged piece therefore do not keep their
    // position.
    CPlayerPrefs::SetString("lst_cocoon", "20|x|7");
    eng::LogCapture log;
    std::vector<int> cocoons = CUtils::GetLstCocoon();
    EXPECT_EQ(cocoons, (std::vector<int>{20, 7, 20, 20, 20, 20, 20, 20, 20}));
    EXPECT_TRUE(log.Contains("lst_cocoon"));
    // Position 8 does not exist in the damaged text, which yields two usable numbers, so the write
    // depends on the list being filled up first.
    CUtils::SetLstCocoon(8, 3);  // a damaged list can still be written
    EXPECT_EQ(CUtils::GetLstCocoon()[8], 3);
}

// The text runs day, month, year. The default 1|1|1990 cannot show that order, but 24|12|2025 can,
// since 24 is no month.
TEST_F(ListsTest, QuadChapterDayIsStoredReversed) {
    EXPECT_EQ(CUtils::GetDayQuadPrevious(), eng::DateTime(1990, 1, 1));
    EXPECT_EQ(CPlayerPrefs::GetString("day_quad_previous"), "1|1|1990");
    CUtils::SetDayQuadPrevious(eng::DateTime(2025, 12, 24));
    EXPECT_EQ(CPlayerPrefs::GetString("day_quad_previous"), "24|12|2025");
    EXPECT_EQ(CUtils::GetDayQuadPrevious(), eng::DateTime(2025, 12, 24));
    // Too few parts, parts that are not numbers, and a date that does not exist. All three read as
    // the default day but leave the stored text alone, whereas a missing key gets the default
    // written.
    for (const char* bad : {"24|12", "a|b|c", "31|2|2025"}) {
        CPlayerPrefs::SetString("day_quad_previous", bad);
        EXPECT_EQ(CUtils::GetDayQuadPrevious(), eng::DateTime(1990, 1, 1)) << bad;
        EXPECT_EQ(CPlayerPrefs::GetString("day_quad_previous"), bad);
    }
}

// The window includes today: from 4 February to 5 March 2025 is 25 days in February plus 5 in
// March, which makes 30. Days are written month first.
TEST_F(ListsTest, HistoryUserWithNothingStoredIsTheLastThirtyDaysUnstored) {
    eng::Clock::Set(eng::DateTime(2025, 3, 5, 10, 0, 0));
    HistoryUser h = CUtils::GetHistoryUser();
    // ASSERT, because front() and back() below are undefined on an empty list.
    ASSERT_EQ(h.statusDays.size(), 30u);
    EXPECT_EQ(h.statusDays.front().dayActive, "02/04/2025");
    EXPECT_EQ(h.statusDays.back().dayActive, "03/05/2025");
    EXPECT_EQ(h.statusDays.back().status, 0);
    EXPECT_FALSE(CPlayerPrefs::HasKey("HistoryUser"));

    h.statusDays.back().status = 2;
    // Far too large for 32 bits, so it also shows that the field keeps its full value through the
    // JSON text.
    h.statusDays.back().lastTimeAnr = 638765000000000000;
    CUtils::SetHistoryUser(h);
    std::string stored = CPlayerPrefs::GetString("HistoryUser");
    // rfind with position 0 is a starts-with test. It pins the field order and the first day
    // without spelling out the other 29.
    EXPECT_EQ(stored.rfind("{\"statusDays\":[{\"dayActive\":\"02/04/2025\",\"lastTimeAnr\":0,\"status\":0}", 0), 0u);
    HistoryUser back = CUtils::GetHistoryUser();
    EXPECT_EQ(back.statusDays.back().status, 2);
    EXPECT_EQ(back.statusDays.back().lastTimeAnr, 638765000000000000);

    // Unreadable text gives the fresh thirty days, and the read leaves the bad text as it was.
    CPlayerPrefs::SetString("HistoryUser", "not json");
    EXPECT_EQ(CUtils::GetHistoryUser().statusDays.size(), 30u);
    EXPECT_EQ(CPlayerPrefs::GetString("HistoryUser"), "not json");
    eng::Clock::Reset();
}

// The first read creates and stores the record, then fills the returned copy with current values.
// That is why levelMax is "15" in the copy but null in the stored text.
TEST_F(ListsTest, EventTrackingFirstRecordIsStoredWithMilestonesAndNulls) {
    StartGame();
    // The level reached is reported one higher and as text: 14 becomes "15", and later 20 becomes
    // "21".
    config->levelMaxReached = 14;
    CUtils::SetVerInstallApp("1.0.0");
    CUtils::SetCountry("FR");
    CPlayerPrefs::SetInt("total_view_reward", 3);
    EventTracking e = CUtils::GetEventTracking();
    // Asked for after the record was made, so the record and this getter must agree on one lasting
    // id.
    std::string userId = CUtils::GetAfUserId();
    EXPECT_FALSE(userId.empty());
    EXPECT_EQ(e.userId, userId);
    EXPECT_EQ(e.levelMax, "15");
    EXPECT_EQ(e.rewardCount, "3");
    EXPECT_EQ(e.currentVersion, "1.0.0");
    EXPECT_EQ(e.Collect_Daily_Rw_1st, "");
    EXPECT_FALSE(e.installTime.has_value());

    // The stored copy has the fields of creation only; the live ones wait for the next write.
    EXPECT_EQ(CPlayerPrefs::GetString("event_tracking"),
              "{\"userId\":\"" + userId +
                  "\",\"currentVersion\":null,\"versionInstall\":\"1.0.0\",\"installTime\":null,\"afMediaSource\":null,"
                  "\"afCampaign\":null,\"levelMax\":null,\"geo\":\"FR\",\"interCount\":null,\"rewardCount\":null,"
                  "\"iapRev\":null,\"Reach_lv15_D0\":\"0\",\"Reach_lv21_D0\":\"0\",\"Reach_lv25_D0\":\"0\","
                  "\"Reach_lv35_D0\":\"0\",\"Reach_lv45_D0\":\"0\",\"Reach_lv75\":\"0\",\"Reach_lv100\":\"0\","
                  "\"Reach_lv150\":\"0\",\"SStime10m\":\"0\",\"Rw_count_3_D0\":\"0\",\"Rw_count_5_D0\":\"0\","
                  "\"Collect_Daily_Rw_1st\":\"\",\"Open_Spindialog_2times_2days\":\"0\",\"ClickBuy_Cancel\":\"0\"}");

    // Milestones are the caller's to set and survive the round trip, while levelMax is worked out
    // again on reading: the record written here holds "15", yet the next read gives "21".
    e.Rw_count_3_D0 = "1";
    CUtils::SetEventTracking(e);
    config->levelMaxReached = 20;
    EventTracking again = CUtils::GetEventTracking();
    EXPECT_EQ(again.Rw_count_3_D0, "1");
    EXPECT_EQ(again.levelMax, "21");
    EXPECT_EQ(again.userId, userId);
}

// The first call stores the moment it returns. A day later the same text must come back, which
// would fail if the getter answered from the clock again.
TEST_F(ListsTest, FirstOpenMomentIsStoredOnce) {
    eng::Clock::Set(eng::DateTime(2025, 3, 5, 10, 0, 0));
    std::string first = CUtils::GetTimeFirstOpen();
    EXPECT_FALSE(first.empty());
    eng::Clock::Move(eng::TimeSpan(1, 0, 0, 0));
    EXPECT_EQ(CUtils::GetTimeFirstOpen(), first);
    eng::Clock::Reset();
}

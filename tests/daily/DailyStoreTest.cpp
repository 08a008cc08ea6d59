// The daily-challenge record: its stored forms, the old layout, verification at load, the cloud
// restore, month gifts and the date -> puzzle mapping.
#include "DailyFixture.h"

#include "engine/Json.h"
#include "foundation/CUtilsPrefs.h"

using eng::DateTime;

namespace {
// Checks what the daily keeper reads from, keeps in and writes back to its stored preference text.
// LoadStored puts a text in the preferences and runs Init, which parses, corrects and rewrites it;
// the cloud restore goes through SetData instead. Day and month records are fetched as local
// values and written back with Save. The helper here parses the preference text as it stands now,
// so it shows what was really stored; it dereferences the result and therefore needs valid JSON.
eng::Json Stored() { return *eng::JsonParse(Prefs::DailyChallengeData()); }
}  // namespace

class DailyStoreTest : public DailyFixture {};

TEST_F(DailyStoreTest, CompactCompletedDayReadsBackPlainAndIsRewrittenUnchanged) {
    // The members stand in the alphabetical order the writer uses, because the rewritten text is
    // compared below character by character.
    const std::string text = R"({"md":{"2025":{"3":{"dd":[{"c":true,"dom":"2025-03-02","ti":4}],"moy":3,"y":2025}}}})";
    LoadStored(text);
    DailyChallengeDayData day = daily->GetDayData(DateTime(2025, 3, 2));
    EXPECT_TRUE(day.c);
    EXPECT_EQ(day.ti, 4);
    EXPECT_EQ(day.ic, 0);
    EXPECT_EQ(day.dl, "");
    EXPECT_FALSE(day.dr.has_value()) << "a completed day carries no retry list";
    EXPECT_EQ(Prefs::DailyChallengeData(), text);
    EXPECT_EQ(daily->DailyChallengeData().GetTotalLevelCompleted(), 1);
    EXPECT_EQ(daily->DailyChallengeData().GetTotalItemCollected(), 4);
    // This count works on a stored text alone, without loading it into the keeper; an empty text
    // counts as 0.
    EXPECT_EQ(DailyChallengeController::TotalLevelCompletedOf(text), 1);
    EXPECT_EQ(DailyChallengeController::TotalLevelCompletedOf(""), 0);
}

TEST_F(DailyStoreTest, LoadCompletesSolvedBoardsAndStripsCompletedDays) {
    language->SetLanguage(1);
    // With French selected, the 5th has a solved French board, so its 3 French items become the
    // total and both columns are cleared. The 6th is already complete and keeps its total of 2,
    // not the 5 left in ic. The 7th still has a 0 in its board and stays unfinished.
    LoadStored(R"({"md":{"2025":{"3":{"moy":3,"y":2025,"dd":[
        {"dom":"2025-03-05","icFr":3,"ic":1,"dlFr":"1111","dl":"0101","dr":[]},
        {"dom":"2025-03-06","c":true,"ti":2,"dl":"0110","ic":5},
        {"dom":"2025-03-07","dlFr":"1101","icFr":2}]}}}})");
    DailyChallengeDayData solved = daily->GetDayData(DateTime(2025, 3, 5));
    EXPECT_TRUE(solved.c);
    EXPECT_EQ(solved.ti, 3) << "the French count is fixed";
    EXPECT_EQ(solved.ic + solved.icFr, 0);
    EXPECT_EQ(solved.dl + solved.dlFr, "");
    DailyChallengeDayData done = daily->GetDayData(DateTime(2025, 3, 6));
    EXPECT_EQ(done.ti, 2);
    EXPECT_EQ(done.dl, "") << "a completed day loses a late level string";
    DailyChallengeDayData started = daily->GetDayData(DateTime(2025, 3, 7));
    EXPECT_FALSE(started.c);
    EXPECT_EQ(started.dlFr, "1101");
    // Every load rewrites the compact form.
    eng::Json day0 = Stored()["md"]["2025"]["3"]["dd"][0];
    EXPECT_EQ(day0, eng::Json::parse(R"({"dom":"2025-03-05","c":true,"ti":3})"));
    // A month with no gift claimed is stored without sc.
    EXPECT_FALSE(Stored()["md"]["2025"]["3"].contains("sc"));
}

TEST_F(DailyStoreTest, OldLayoutConvertsAndIsStoredCompact) {
    // The old long names map to the short ones: StepCollected to sc, IsCompleted to c,
    // TotalItemCollected to ti, IsUnlockByAds to ia. Dates are accepted with or without a time
    // part.
    LoadStored(R"({"MonthDatas":{"2024":{"12":{"StepCollected":1,"DayDatas":[
        {"IsCompleted":true,"TotalItemCollected":6,"DayOfMonth":"2024-12-01T00:00:00"},
        {"IsUnlockByAds":true,"ItemCollected":2,"DataLevel":"0120","LineGiftEN":"3","DayRetry":[],
         "DayOfMonth":"2024-12-03"},
        {"ItemCollected":1,"DataLevel":"0100"}]}}}})");
    DailyChallengeMonthData month = daily->GetMonthData(2024, 12);
    EXPECT_EQ(month.sc, 1);
    // The undated third day is kept here, whereas a day without a date in the current layout is
    // skipped.
    ASSERT_EQ(month.dd.size(), 3u);
    DailyChallengeDayData first = daily->GetDayData(DateTime(2024, 12, 1));
    EXPECT_TRUE(first.c);
    EXPECT_EQ(first.ti, 6);
    DailyChallengeDayData unlocked = daily->GetDayData(DateTime(2024, 12, 3));
    EXPECT_TRUE(unlocked.ia);
    EXPECT_EQ(unlocked.ic, 2);
    EXPECT_EQ(unlocked.dl, "0120");
    EXPECT_EQ(unlocked.lgEn, "3");
    // The undated day keeps the conversion moment, so a look-up by date does not find it.
    EXPECT_EQ(month.dd[2].DateTime, DateTime(2025, 3, 14, 10, 30, 0));
    EXPECT_FALSE(daily->HasDayData(DateTime(2025, 3, 14)));
    eng::Json stored = Stored();
    EXPECT_FALSE(stored.contains("MonthDatas"));
    EXPECT_EQ(stored["md"]["2024"]["12"]["sc"], 1);
    // Only members that differ from their defaults are written, but an unfinished day keeps its
    // empty retry list, and dom loses any time part.
    EXPECT_EQ(stored["md"]["2024"]["12"]["dd"][1],
              eng::Json::parse(R"({"dom":"2024-12-03","ia":true,"ic":2,"dl":"0120","lgEn":"3","dr":[]})"));
}

TEST_F(DailyStoreTest, UnreadableTextsGiveAnEmptyRecordWithAWarning) {
    struct Case {
        const char* text;
        const char* warning;
    } cases[] = {
        {"", "Error parsing old challenge data: "},
        {"not json", "Error parsing old challenge data: "},
        {R"({"MonthDatas":{"twenty":{}}})", "Error parsing old challenge data: "},
        {R"({"MonthDatas":{"2024":{"1":{"StepCollected":"x"}}}})", "Error parsing old challenge data: "},
    };
    for (auto& c : cases) {
        // A new capture for each text keeps a warning from an earlier case from satisfying a later
        // one.
        eng::LogCapture log;
        LoadStored(c.text);
        EXPECT_TRUE(daily->DailyChallengeData().md.empty()) << c.text;
        EXPECT_TRUE(log.Contains(c.warning)) << c.text;
        // The empty record is written back during the load, so it replaces the text that could not
        // be read.
        EXPECT_EQ(Prefs::DailyChallengeData(), R"({"md":{}})") << c.text;
    }
}

TEST_F(DailyStoreTest, ADayWithoutADateIsSkippedAndTheRestKept) {
    eng::LogCapture log;
    // The first day has no dom and is dropped. The second has an unknown member and a null level
    // string, and neither stops it from loading.
    LoadStored(R"({"md":{"2025":{"2":{"moy":2,"y":2025,"sc":1,"dd":[{"c":true,"ti":9},
        {"dom":"2025-02-10","c":true,"ti":20,"junk":{"a":1},"dl":null}]}}}})");
    DailyChallengeMonthData month = daily->GetMonthData(2025, 2);
    ASSERT_EQ(month.dd.size(), 1u);
    EXPECT_EQ(month.dd[0].ti, 20);
    EXPECT_EQ(month.sc, 1);
    EXPECT_TRUE(log.Contains("dom"));
}

TEST_F(DailyStoreTest, NewDaysAreAppendedToNewMonthsAndStoredAtOnce) {
    LoadStored("");
    // Asking for an unknown date gives a fresh day with an empty retry list but adds nothing to
    // the record; the first Save creates both the month and the day.
    DailyChallengeDayData day = daily->GetDayData(DateTime(2026, 7, 4));
    EXPECT_FALSE(daily->HasDayData(DateTime(2026, 7, 4)));
    ASSERT_TRUE(day.dr.has_value());
    EXPECT_TRUE(day.dr->empty());
    day.SetItemCollected(2);
    day.dl = "0810";
    day.Save();
    EXPECT_TRUE(daily->HasDayData(DateTime(2026, 7, 4)));
    EXPECT_EQ(daily->GetMonthData(2026, 7).dd.size(), 1u);
    // In the store at once (a kill before the next pause would lose it otherwise).
    eng::Json stored = Stored()["md"]["2026"]["7"];
    EXPECT_EQ(stored["moy"], 7);
    EXPECT_EQ(stored["dd"][0], eng::Json::parse(R"({"dom":"2026-07-04","ic":2,"dl":"0810","dr":[]})"));
    // Saving the same day again updates it in place; its gift lines stay.
    DailyChallengeDayData again = daily->GetDayData(DateTime(2026, 7, 4));
    again.lgEn = "ignored";
    again.ic = 3;
    again.Save();
    DailyChallengeDayData read = daily->GetDayData(DateTime(2026, 7, 4));
    EXPECT_EQ(read.ic, 3);
    EXPECT_EQ(read.lgEn, "");
    EXPECT_EQ(daily->GetMonthData(2026, 7).dd.size(), 1u);
}

TEST_F(DailyStoreTest, LanguageColumnsAreIndependent) {
    LoadStored("");
    language->SetLanguage(1);
    DailyChallengeDayData day = daily->GetDayData(DateTime(2025, 3, 14));
    // SetItemCollected writes to the column of the language selected at the time of the call, here
    // the French one.
    day.SetItemCollected(4);
    day.dlFr = "0011";
    day.Save();
    language->SetLanguage(0);
    day = daily->GetDayData(DateTime(2025, 3, 14));
    EXPECT_EQ(day.GetItemCollected(), 0);
    EXPECT_EQ(day.GetDataLevel(), "");
    // The getters choose the column when they are called, so the same day value changes from 0 to
    // 4 items without being fetched again.
    language->SetLanguage(1);
    EXPECT_EQ(day.GetItemCollected(), 4);
    EXPECT_EQ(day.GetDataLevel(), "0011");
    // The helper takes no date; the 14th is both today and the selected day here.
    EXPECT_EQ(CUtils::GetDataLevelProgressDaily(), "0011");
}

TEST_F(DailyStoreTest, CloudRestoreClaimsReachedGiftsAndDropsUnfinishedDays) {
    Prefs::DailyChallengeData(R"({"md":{"2025":{"1":{"moy":1,"y":2025,"dd":[
        {"dom":"2025-01-02","c":true,"ti":25},{"dom":"2025-01-03","c":true,"ti":20},
        {"dom":"2025-01-04","ic":7,"dl":"0100"}]}}}})");
    // The restore claims the reached gifts itself: 25 + 20 = 45 items pass the targets 20 and 40,
    // so sc becomes 2. The 7 items of the unfinished 4th do not count, and that day is dropped.
    daily->SetData();
    DailyChallengeMonthData month = daily->GetMonthData(2025, 1);
    EXPECT_EQ(month.sc, 2);
    ASSERT_EQ(month.dd.size(), 2u);
    EXPECT_FALSE(daily->HasDayData(DateTime(2025, 1, 4)));
    EXPECT_EQ(Stored()["md"]["2025"]["1"]["sc"], 2);
    EXPECT_FALSE(Stored()["md"]["2025"]["1"]["dd"][0].contains("dr")) << "back in the compact form";
    // The full form writes every member, nulls included.
    std::string full = DailyChallengeJson::Full(daily->DailyChallengeData());
    eng::Json day = eng::Json::parse(full)["md"]["2025"]["1"]["dd"][0];
    EXPECT_TRUE(day["dr"].is_null());
    EXPECT_EQ(day["dlJp"], "");
    EXPECT_EQ(day["ia"], false);
    // Both records are compared in their compact form, which shows that a trip through the full
    // form loses nothing the compact one stores.
    EXPECT_EQ(DailyChallengeJson::Compact(DailyChallengeJson::Parse(full)),
              DailyChallengeJson::Compact(daily->DailyChallengeData()));
}

TEST_F(DailyStoreTest, MonthGiftsAreClaimableInOrderOfTheirTargets) {
    LoadStored(R"({"md":{"2025":{"3":{"moy":3,"y":2025,"sc":1,"dd":[
        {"dom":"2025-03-01","c":true,"ti":80},{"dom":"2025-03-02","c":true,"ti":5},
        {"dom":"2025-03-03","ic":50}]}}}})");
    EXPECT_EQ(daily->GetMonthData(2025, 3).GetItemCollected(), 85);
    EXPECT_EQ(daily->GetMonthData(2025, 3).GetDayCompleted(), 2);
    // Finished days give 80 + 5 = 85 items, and the 50 of the unfinished day are left out. That
    // reaches 20, 40 and 80, and the count of 3 includes the gift already claimed.
    EXPECT_EQ(daily->NumCanClaimGift(2025, 3), 3);
    struct {
        int id;
        bool can;
    } cases[] = {{-1, true}, {0, false}, {1, true}, {2, true}, {3, false}};
    // An id of -1 asks whether there is any gift to claim. With sc at 1, gift 0 is taken, 1 and 2
    // are open, and 3 still needs 160 items.
    for (auto& c : cases) EXPECT_EQ(daily->CanClaimGiftDaily(2025, 3, c.id), c.can) << c.id;
    DailyChallengeMonthData month = daily->GetMonthData(2025, 3);
    // With three gifts taken only the one at 160 is left, and 85 items do not reach it.
    month.sc = 3;
    month.Save();
    EXPECT_FALSE(daily->CanClaimGiftDaily(2025, 3, -1));
    month.sc = 4;
    month.dd.push_back(DailyChallengeDayData{});
    // The extra day lifts the total to 585, above the last target, so only the claimed count can
    // refuse the gift.
    month.dd.back().c = true, month.dd.back().ti = 500;
    month.Save();
    EXPECT_FALSE(daily->CanClaimGiftDaily(2025, 3, -1)) << "all four claimed";
    EXPECT_FALSE(daily->CanClaimGiftDaily(2025, 4, -1)) << "an empty month";
}

TEST_F(DailyStoreTest, DatesMapToDayIndexesAndPuzzles) {
    struct {
        DateTime date;
        int index, puzzle;
    } cases[] = {
        {DateTime(2025, 1, 1), 0, 0},
        {DateTime(2025, 2, 1), 31, 31},
        {DateTime(2026, 1, 1), 365, 365},
        {DateTime(2025, 1, 1).AddDays(3866), 3866, 0},
        {DateTime(2025, 1, 1).AddDays(3867), 3867, 1},
        {DateTime(2025, 1, 1, 23, 59, 0), 0, 0},
    };
    // The index counts whole days from 1 January 2025 and ignores the time of day. The puzzles
    // repeat after 3866 days: index 3866 gives puzzle 0 again and 3867 gives 1.
    for (auto& c : cases) {
        EXPECT_EQ(DailyChallengeController::GetDateIndex(c.date), c.index) << c.date.ToString();
        EXPECT_EQ(DailyChallengeController::GetPuzzleNumber(c.date), c.puzzle) << c.date.ToString();
    }
    EXPECT_EQ(DailyChallengeController::GetPuzzlePath(DateTime(2025, 2, 1)), "DailyPuzzle/World_0/SubWorld_0/Level_31");
}

TEST_F(DailyStoreTest, MonthNamesFollowTheLanguage) {
    EXPECT_EQ(DailyChallengeController::GetMonthName(5), "MAY");
    language->SetLanguage(2);
    EXPECT_EQ(DailyChallengeController::GetMonthName(3), "MÄR");
    EXPECT_EQ(DailyChallengeController::GetLongMonthName(12), "DEZEMBER");
    eng::LogCapture log;
    // A month outside 1 to 12 gives an empty name and logs exactly one error.
    EXPECT_EQ(DailyChallengeController::GetMonthName(13), "");
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
}

TEST_F(DailyStoreTest, InitSelectsTodayAndASecondKeeperRemovesItself) {
    // A mark left from an earlier win must not survive Init, or the calendar would animate that
    // day's tick again.
    daily->IndexDayComplete = DateTime(2025, 3, 1);
    daily->Init();
    EXPECT_EQ(daily->IndexDayClick, DateTime(2025, 3, 14));
    EXPECT_FALSE(daily->IndexDayComplete.has_value());
    eng::Node* other = eng::Node::Create("Other");
    // The handle is taken before the component is added because the node is removed with the
    // second keeper; it then tests false, while the raw pointer could no longer be used.
    eng::Handle<eng::Node> handle = other->handle();
    other->AddComponent<DailyChallengeController>();
    Frames(1);
    EXPECT_EQ(DailyChallengeController::Instance, daily);
    EXPECT_FALSE(handle) << "the first keeper stays";
}

// Weekday collect events: which one is on, who counts, fullness, the leaf answer, the letter
// highlight, the resets and the step analytics.
#include "EventsFixture.h"
#include "level/WinVeskoDialog.h"

namespace {

// Tests the hub's rules for the weekday collect events without a dialog. The date chooses the
// event, then the newest level, the play mode and the stored counters decide whether it is on and
// whether an item counts. All four events share one set of counters in Prefs, so a change of event
// has to reset them. Asking IsOnEventCollect is not a pure query: it also reports the start and
// performs that reset. Most tests therefore set the day and level first and the counters after.
class WeekdayStateTest : public EventsTest {
protected:
    void Thursday() { Day(2026, 3, 12); }
    void Wednesday() { Day(2026, 3, 11); }
    void Monday() { Day(2026, 3, 9); }
};

TEST_F(WeekdayStateTest, EachDayHasItsEventFromLevelThirty) {
    NewestLevel(30);
    struct Case { int day; std::optional<TypeEvent> today; };
    // Monday the 9th to Thursday the 12th have one event each; Friday to Sunday have none.
    for (Case c : {Case{9, TypeEvent::COLLECT_LEAF}, Case{10, TypeEvent::COLLECT_KEY}, Case{11, TypeEvent::COLLECT_LETTER},
                   Case{12, TypeEvent::COLLECT_WORD}, Case{13, std::nullopt}, Case{14, std::nullopt}, Case{15, std::nullopt}}) {
        Day(2026, 3, c.day);
        EXPECT_EQ(hub->GetTodayWeekdayEvent(), c.today) << "March " << c.day;
        if (c.today) {
            EXPECT_TRUE(hub->IsOnEventCollect(*c.today));
        }
    }
    Thursday();
    EXPECT_FALSE(hub->IsOnEventCollect(TypeEvent::COLLECT_LEAF));
    EXPECT_FALSE(hub->IsOnEventCollect(TypeEvent::CANDY));
}

TEST_F(WeekdayStateTest, UnlockLevelAndItsOwnEndOfLevelDialog) {
    Thursday();
    NewestLevel(29);
    EXPECT_FALSE(hub->IsOnEventCollect(TypeEvent::COLLECT_WORD));
    NewestLevel(30);
    eng::Node* win = eng::Node::Create("WinDialog");
    // While the end-of-level dialog is present the event counts as off, even at the unlock level.
    // The frame lets the dialog register its instance.
    win->AddComponent<WinVeskoDialog>();
    Frames(1);
    EXPECT_FALSE(hub->IsOnEventCollect(TypeEvent::COLLECT_WORD));
    win->DestroyImmediate();
    // The static instance is cleared by hand so that the destroyed dialog cannot keep the event
    // switched off.
    WinVeskoDialog::instance.reset();
    EXPECT_TRUE(hub->IsOnEventCollect(TypeEvent::COLLECT_WORD));
}

TEST_F(WeekdayStateTest, StartIsReportedOnceAndFinishedTurnsTheEventOff) {
    Thursday();
    NewestLevel(40);
    EXPECT_TRUE(hub->IsOnEventCollect(TypeEvent::COLLECT_WORD));
    // The first call found the event on, reported the start and marked it open. The repeat must
    // stay silent, so one report is queued.
    EXPECT_TRUE(hub->IsOnEventCollect(TypeEvent::COLLECT_WORD));
    EXPECT_EQ(QueuedCount("game_event_start"), 1u);
    EXPECT_TRUE(Prefs::WeekdayEventOpen());
    Prefs::WeekdayEventFinished(true);
    EXPECT_FALSE(hub->IsOnEventCollect(TypeEvent::COLLECT_WORD));
}

TEST_F(WeekdayStateTest, OnlyTheNewestMainLevelCounts) {
    Thursday();
    NewestLevel(40);
    EXPECT_TRUE(hub->CanClaimItemWeekdayEvent(TypeEvent::COLLECT_WORD));
    config->playMode = PlayMode::DAILY;
    EXPECT_FALSE(hub->CanClaimItemWeekdayEvent(TypeEvent::COLLECT_WORD));
    config->playMode = PlayMode::MAIN;
    // An unlocked level below the newest means a replay, and items from a replay do not count.
    ConfigController::UnlockedLevel(5);  // now replaying an older level
    EXPECT_FALSE(hub->CanClaimItemWeekdayEvent(TypeEvent::COLLECT_WORD));
}

TEST_F(WeekdayStateTest, FullEventCountsNothingMore) {
    Thursday();
    NewestLevel(40);
    // The word event's steps add up to 290, so 289 leaves room for exactly one more item.
    Prefs::WeekdayEventNumCollectedItem(289);
    EXPECT_TRUE(hub->CanClaimItemWeekdayEvent(TypeEvent::COLLECT_WORD));
    hub->AddItemCollectWord({{0, 0}});
    EXPECT_EQ(Prefs::WeekdayEventNumCollectedItem(), 290);
    EXPECT_EQ(hub->WeekdayEventItemCollectThisLevel, 1);
    EXPECT_TRUE(hub->IsFullCollectItem(TypeEvent::COLLECT_WORD));
    EXPECT_FALSE(hub->CanClaimItemWeekdayEvent(TypeEvent::COLLECT_WORD));
    // Claimed steps count towards the day's total.
    Prefs::WeekdayEventNumCollectedItem(10);
    Prefs::WeekdayEventStepCollected(2);
    // The first two steps took 5 and 20 items. With the 10 not yet spent, the day's total is 35.
    EXPECT_EQ(hub->GetProgressEvent(TypeEvent::COLLECT_WORD), 35);
}

TEST_F(WeekdayStateTest, ClaimableStep) {
    Day(2026, 3, 10);  // keys: 1, 2, 2, 3, 3, 4
    NewestLevel(40);
    EXPECT_FALSE(hub->GetCanClaimWeekdayEvent());
    Prefs::WeekdayEventNumCollectedItem(1);
    EXPECT_TRUE(hub->GetCanClaimWeekdayEvent());
    // The second step needs 2, so the one item that was enough for the first no longer is.
    Prefs::WeekdayEventStepCollected(1);
    EXPECT_FALSE(hub->GetCanClaimWeekdayEvent());
    // All six steps are claimed, so there is no next need to compare with, however many items are
    // left.
    Prefs::WeekdayEventStepCollected(6);
    Prefs::WeekdayEventNumCollectedItem(50);
    EXPECT_FALSE(hub->GetCanClaimWeekdayEvent());
    Day(2026, 3, 13);
    EXPECT_FALSE(hub->GetCanClaimWeekdayEvent()) << "no event on a Friday";
}

TEST_F(WeekdayStateTest, LetterHighlightIsTheRarestPick) {
    // R and O both occur twice, T and E three times. R wins the tie because it comes first.
    EXPECT_EQ(CollectEventManager::FindLeastCommonCharacterInAnswers("TREE|TOE|ROT"), 'R');
    // Occurrences are counted, not answers: a occurs three times and b twice, though both are in
    // two answers. The spaces are passed over, or they would tie with b and come first.
    EXPECT_EQ(CollectEventManager::FindLeastCommonCharacterInAnswers(" |aab|ab| "), 'b');
    Wednesday();
    NewestLevel(40);
    ConfigController::CurrentLevel(ConfigController::UnlockedLevel());
    hub->SetLetterHightLight("TREE|TOE|ROT", 39);
    // Stored as the level, a dash and the letter in lower case, so a letter can be told from one
    // kept for another level.
    EXPECT_EQ(Prefs::LetterHightLightInLevel(), "39-r");
    EXPECT_EQ(hub->LetterHightLight(), "r");
    // A word counts if it contains the letter: ore has an r, tot has none.
    EXPECT_TRUE(hub->CheckAddLetterWord("ore"));
    EXPECT_FALSE(hub->CheckAddLetterWord("tot"));
    // The same level keeps its letter; the next level gets its own.
    hub->SetLetterHightLight("AB|A", 39);
    EXPECT_EQ(Prefs::LetterHightLightInLevel(), "39-r");
    hub->SetLetterHightLight("AB|A", 40);
    // A occurs twice and B once, yet A is stored, so the pick is not simply the letter with the
    // lowest count.
    EXPECT_EQ(Prefs::LetterHightLightInLevel(), "40-a");
}

TEST_F(WeekdayStateTest, DamagedHighlightShowsNothingAndStays) {
    Wednesday();
    NewestLevel(40);
    // Three parts instead of two cannot be read as level and letter. The value is neither used nor
    // replaced, and with no letter no word can match.
    Prefs::LetterHightLightInLevel("7-a-b");
    hub->SetLetterHightLight("TREE|TOE|ROT", 39);
    EXPECT_EQ(Prefs::LetterHightLightInLevel(), "7-a-b");
    EXPECT_EQ(hub->LetterHightLight(), "");
    EXPECT_FALSE(hub->CheckAddLetterWord("ore"));
    Day(2026, 3, 12);
    // This value is well formed, so the empty result comes from the day alone: Thursday has the
    // word event.
    Prefs::LetterHightLightInLevel("39-r");
    EXPECT_EQ(hub->LetterHightLight(), "") << "only on the letter event's day";
}

TEST_F(WeekdayStateTest, LeafComesWithOneAnswerButNeverTheLast) {
    Monday();
    NewestLevel(40);
    // A single answer is also the last one, so there is no place for a leaf.
    hub->InitLeaf({"one"});
    EXPECT_FALSE(hub->HasMoveLeaf());
    // The leaf's place is random, so the rule is tried over many rounds.
    for (int round = 0; round < 20; ++round) {
        hub->InitLeaf({"ab", "cd"});
        // Each call stands for one found answer and moves on to the next. With two answers the
        // leaf must come with the first.
        EXPECT_TRUE(hub->HasMoveLeaf());
        EXPECT_FALSE(hub->HasMoveLeaf());
        hub->InitLeaf({"a", "b", "c", "d", "e"});
        int leaves = 0, lastAt = -1;
        for (int i = 0; i < 5; ++i)
            if (hub->HasMoveLeaf()) ++leaves, lastAt = i;
        EXPECT_EQ(leaves, 1);
        EXPECT_LT(lastAt, 4);
    }
}

TEST_F(WeekdayStateTest, AnotherEventFoundOnResetsTheCounters) {
    Thursday();
    NewestLevel(40);
    EXPECT_TRUE(hub->IsOnEventCollect(TypeEvent::COLLECT_WORD));
    Prefs::WeekdayEventNumCollectedItem(12);
    Prefs::WeekdayEventStepCollected(1);
    Prefs::FirstCollectRewardWeekday(false);
    // The date does not change, so the counters can be reset just because a different event is
    // found on. Thursday now fits two events, and the leaf event is the one returned.
    Prefs::IndexDayInWeekShowCollectLeaf(4);  // the developer panel moves the leaf event to Thursday
    EXPECT_EQ(hub->GetTodayWeekdayEvent(), TypeEvent::COLLECT_LEAF);
    EXPECT_TRUE(hub->IsOnEventCollect(TypeEvent::COLLECT_LEAF));
    EXPECT_EQ(Prefs::WeekdayEventNumCollectedItem(), 0);
    EXPECT_EQ(Prefs::WeekdayEventStepCollected(), 0);
    EXPECT_TRUE(Prefs::FirstCollectRewardWeekday());
    EXPECT_EQ(QueuedCount("game_event_start"), 2u) << "the new event's start is reported";
}

TEST_F(WeekdayStateTest, StepAnalyticsAtEachNeed) {
    Thursday();
    NewestLevel(40);
    // The first two steps need 5 and 20, so 25 items are just enough for both.
    for (int i = 0; i < 25; ++i) hub->AddItemCollectWord({{0, 0}});
    EXPECT_EQ(Queued("unlock_event_prize", "game_event_progress"), (std::vector<long long>{1, 2, 2}));
    // After claiming step 1 (5 items spent) the count restarts from what was left.
    Prefs::WeekdayEventStepCollected(1);
    Prefs::WeekdayEventNumCollectedItem(19);
    // The key goes into the same stored count as the words: 19 + 1 = 20, the whole need of step 2
    // now that step 1 is claimed.
    hub->AddKey();
    EXPECT_EQ(Queued("unlock_event_prize", "game_event_progress").back(), 2) << "20 covers step 2";
}

TEST_F(WeekdayStateTest, TimeLeftRunsToMidnight) {
    eng::Clock::Set(eng::DateTime(2026, 3, 12, 23, 59, 30));
    // No frame runs after the clock is set, so the remaining half minute can be compared exactly.
    EXPECT_EQ(hub->GetTimeRemainEventCollectInDay().TotalSeconds(), 30.0);
}

}  // namespace

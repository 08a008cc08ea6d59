/*
 * Checks what the win dialog does after it opens: which follow-up dialog it brings up, when, and
 * what it records so the same one isn't repeated. Each test prepares saved values and the clock,
 * calls Win, then steps time to just past the moment of interest. The choice is made while the
 * dialog opens but the follow-up appears over a second later, so flags can be read at once while
 * the open dialog needs Seconds first.
 */
#include "tests/lvlend/WinFixture.h"

#include "engine/Clock.h"
#include "foundation/CUtilsTime.h"
#include "events/AchievementController.h"
#include "events/CollectEventManager.h"
#include "events/EventButton.h"
#include "events/EventViews.h"
#include "level/GoldEndChapterText.h"

namespace {

class WinFollowUp : public WinFixture {
protected:
    void SetUp() override {
        WinFixture::SetUp();
        // A fixed Sunday, not the real day: which dialogs a win opens depends on the weekday.
        eng::Clock::Set(eng::DateTime(2026, 12, 27, 12, 0, 0));
        dc = DialogController::instance;
        for (auto type : {DialogType::CollectWordDialog, DialogType::piggyBankDialog, DialogType::AchivementDialog}) {
            std::string path = std::string("Test/") + DialogTypeName(int(type));
            eng::Templates::Register(path, [](eng::Node& root) {
                auto* d = root.AddComponent<Dialog>();
                DialogViews::BuildShell(root, *d, {400, 300}, "Test", "");
            });
            dc->baseDialogs[int(type)] = path;
        }
        hub = game->AddComponent<CollectEventManager>();
        word = EventViews::BuildEventButton(win->node(), TypeEvent::COLLECT_WORD);
        // The button hangs under the win dialog, so it is marked as not belonging to the home
        // screen before its first frame.
        word->onHomeScreen = false;
        win->eventButtons.push_back(eng::HandleOf(word));
        Frames(1);
    }
    // The word event runs on Thursdays, from level 30.
    void RunEvent() { eng::Clock::Set(eng::DateTime(2026, 3, 12, 12, 0, 0)); }
    // The word event's step 1 needs 5 words: `items` of them collected, `thisLevel` in this level.
    void Collected(int items, int thisLevel) {
        // The total includes this level's items: Collected(5, 2) means three from earlier levels
        // and two from this one.
        Prefs::WeekdayEventNumCollectedItem(items);
        hub->WeekdayEventItemCollectThisLevel = thisLevel;
    }
    void OpenPiggy(int coins) {
        CUtils::SetOpenEventPiggyBank(true);
        Prefs::NumberCointPiggyBankEvent(coins);
    }
    // Setting stands for "nothing open", as no test here expects that type. A missing dialog then
    // fails the comparison instead of dereferencing null.
    DialogType Current() const { return dc->current ? dc->current->dialogType : DialogType::Setting; }
    void CloseAll() {
        // Closing one dialog may bring up another, so this repeats until none is current, with
        // half a second for each to go.
        while (dc->current) {
            dc->CloseCurrentDialog();
            Seconds(0.5f);
        }
    }

    DialogController* dc = nullptr;
    CollectEventManager* hub = nullptr;
    EventButton* word = nullptr;
};

TEST_F(WinFollowUp, FirstOpeningOfANewWeekdayEventOpensItsCollectDialogOnce) {
    RunEvent();
    // Level 32 is past the event's start at 30 and in the middle of a chapter, so neither
    // condition holds the dialog back.
    Win(32);
    Seconds(1.4f);
    EXPECT_EQ(Current(), DialogType::CollectWordDialog);
    EXPECT_FALSE(Prefs::FirstCollectRewardWeekday());
    EXPECT_TRUE(word->node()->activeSelf()) << "the event's button shows at the end of the level";
    CloseAll();
    Win(33);
    Seconds(1.4f);
    EXPECT_FALSE(dc->current);
}

TEST_F(WinFollowUp, CollectDialogWinsOverAFullPiggyBankOnTheSameOpening) {
    RunEvent();
    OpenPiggy(3000);
    Win(41);
    EXPECT_TRUE(win->HasShowDialogPiggyBank());
    EXPECT_TRUE(win->IsFirstShowFullPiggyBank());
    Seconds(1.4f);
    EXPECT_EQ(Current(), DialogType::CollectWordDialog);
    // The bank was due as well, but its count rises only when its dialog really opens.
    EXPECT_EQ(CUtils::GetCountShowMaxOut(), 0);
}

TEST_F(WinFollowUp, FullPiggyBankOpensItsDialogAndStartsTheTwoDayReminderWindow) {
    // The clock stays on the fixture's Sunday, so no word event competes for the opening.
    OpenPiggy(3000);
    Win(41);
    EXPECT_TRUE(CUtils::GetFirstFullPiggyBank());
    EXPECT_EQ(CUtils::GetLevelShowMaxOut(), 42);  // the newest level's number after this win
    auto end = CUtils::ConvertStringToDateTime(CUtils::GetTimeEndPiggyBank());
    // The tolerance of 0.01 hours is 36 seconds, which absorbs rounding in the stored date string.
    EXPECT_NEAR((end - eng::Clock::Now()).TotalHours(), 48, 0.01);
    Seconds(1.4f);
    EXPECT_EQ(Current(), DialogType::piggyBankDialog);
    EXPECT_EQ(CUtils::GetCountShowMaxOut(), 1);
}

TEST_F(WinFollowUp, FullBankReminderComesEveryTenthNewestLevelWhileFewerThanFourWereCounted) {
    struct Case {
        int shownLevel, count;
        bool future, expected;
    };
    // The last showing was at 42. Level 52 is ten later and qualifies with count 3, but not with
    // count 4 or an expired window; 53 is eleven later and fails even with count 0.
    const Case cases[] = {
        {52, 3, true, true}, {52, 4, true, false}, {53, 0, true, false}, {52, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shownLevel * 100 + c.count);
        OpenPiggy(2500);
        // Marks the first full showing as done, so only the reminder rule can answer.
        CUtils::SetFirstFullPiggyBank(true);
        CUtils::SetLevelShowMaxOut(42);
        CUtils::SetCountShowMaxOut(c.count);
        CUtils::SetTimeEndPiggyBank(CUtils::ConvertDateTimeToString(eng::Clock::Now().AddDays(c.future ? 1 : -1)));
        Win(c.shownLevel - 1);  // winning L leaves L + 1 as the newest level
        EXPECT_EQ(win->HasShowDialogPiggyBank(), c.expected);
        EXPECT_FALSE(win->IsFirstShowFullPiggyBank());
        // The remembered level moves to 52 only when the reminder is due; otherwise it stays 42
        // and later reminders are measured from there.
        EXPECT_EQ(CUtils::GetLevelShowMaxOut(), c.expected ? c.shownLevel : 42);
        // Hidden so that the next case's Win activates the dialog afresh.
        win->node()->SetActive(false);
        CloseAll();
    }
}

TEST_F(WinFollowUp, ChapterEndFliesNothingAndOpensNoFollowUp) {
    RunEvent();
    Collected(2, 2);
    // Level 40 closes the chapter of levels 31 to 40.
    Win(40);
    ASSERT_TRUE(win->IsChapterEnd());
    Seconds(3.f);
    EXPECT_FALSE(dc->current);
    EXPECT_EQ(hub->WeekdayEventItemCollectThisLevel, 2) << "nothing flew";
    // The first-opening flag is untouched, so the collect dialog is still pending for a later win.
    EXPECT_TRUE(Prefs::FirstCollectRewardWeekday());
}

TEST_F(WinFollowUp, CollectedItemsFlyToTheirButtonAndTheFollowUpWaitsForThem) {
    RunEvent();
    Collected(5, 2);  // the step is full
    Win(32);
    // Without items the dialog is up by 1.4 s. Here the flight delays it: still closed at 1.35 s,
    // open by 1.95 s.
    Seconds(1.35f);
    EXPECT_EQ(hub->WeekdayEventItemCollectThisLevel, 0) << "the level's items flew";
    EXPECT_TRUE(win->isShowWeekdayDialog);  // full step, first claim still to come
    EXPECT_EQ(word->textClaim->text, "1") << "the button was refreshed with the level's items: one step to claim";
    EXPECT_FALSE(dc->current);
    Seconds(0.6f);
    EXPECT_EQ(Current(), DialogType::CollectWordDialog);
}

TEST_F(WinFollowUp, FirstDoneQuestOpensTheQuestsDialogByItselfPastLevelTwentyFour) {
    Prefs::FirstDoneQuest(1);
    auto* quests = game->AddComponent<AchievementController>();
    config->levelMaxReached = 30;
    Frames(1);
    ASSERT_FALSE(quests->questDailyNotDone.empty());
    // A step of 1000 is meant to overshoot the quest's target; the assertion below confirms that
    // it can be claimed.
    AchievementController::UpdateProgressQuestDaily(quests->questDailyNotDone.front(), 1000);
    ASSERT_TRUE(quests->CanClaimDailyQuest());
    Win(31);
    Seconds(2.2f);  // the quest item flies to the quests button first (the quest made progress)
    EXPECT_EQ(Current(), DialogType::AchivementDialog);
    // The value moves from 1 to 2 with the automatic opening, which records that it has happened.
    EXPECT_EQ(Prefs::FirstDoneQuest(), 2);
    EXPECT_TRUE(Prefs::IsAutoOpenQuest());
}

TEST_F(WinFollowUp, QuestButtonShowsFromLevelTwentySixWithItsFirstTimeGuide) {
    Win(24);
    EXPECT_FALSE(win->questButton->activeSelf());
    EXPECT_FALSE(win->guideQuest->node()->activeSelf());
    // The dialog must be inactive before the second Win, or activating it again would change
    // nothing.
    win->node()->SetActive(false);
    Win(26);
    EXPECT_TRUE(win->questButton->activeSelf());
    EXPECT_TRUE(win->guideQuest->node()->activeSelf());
    // The saved flag is set as soon as the guide shows, before the player presses it.
    EXPECT_TRUE(CUtils::GetIsShowFirstGuildeQuest());
    Press(win->guideQuest->node());
    EXPECT_FALSE(win->guideQuest->node()->activeSelf());
}

TEST_F(WinFollowUp, GiftRowIsAsWideAsItsVisibleChildrenAndGaps) {
    eng::Node* row = win->goldRow->node();
    win->node()->SetActive(true);
    win->textGoldEarnEndChapter->node()->SetActive(true);
    win->goldRow->SetText("25");
    Frames(2);
    float expected = 0;
    int n = 0;
    // The expected width is summed from the live child sizes, so it doesn't depend on font
    // metrics. Hidden children add neither width nor a gap.
    for (auto& c : row->children())
        if (c->activeSelf()) expected += c->size().x, ++n;
    // There is one gap fewer than there are children: three visible ones add 2 x 10 = 20.
    expected += 10.f * float(n - 1);
    EXPECT_EQ(n, 3);
    EXPECT_NEAR(row->size().x, expected, 0.01);
    EXPECT_FALSE(win->goldRow->goldEventText->node()->activeSelf());
    EXPECT_EQ(win->goldRow->youEarnText->text, "You earn");
}

}  // namespace

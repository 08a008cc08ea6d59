// The developer panel: the access code, number inputs, the level cheat and its guides, the
// word-spelling cap, the weekday event swap, the switches and the diagnostic text.
#include <gtest/gtest.h>

#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/CurrencyController.h"
#include "foundation/Toast.h"
#include "scenes/ScenesFixture.h"
#include "shell/LogConfig.h"

// Drives the LogConfig panel through its widgets and its methods, then reads the effects back from
// the stored preferences, the balance, the game config and the toast. SetUp makes the game manager
// and one panel and steps a single frame before a test touches it. Tests that need the content
// call Unlock first. What the user is told is read with LastToast, which also resets the toast for
// the next check.
class DevPanelTest : public ScenesTest {
protected:
    void SetUp() override {
        ScenesTest::SetUp();
        MakeGameManager();
        panel = eng::Node::Create("LogConfig")->AddComponent<LogConfig>();
        eng::Engine::Instance().StepFrames(1);
    }
    void TearDown() override {
        // The time scale is global to the engine, so a test that leaves it at 3 would speed up the
        // tests after it.
        eng::Time::timeScale = 1;
        ScenesTest::TearDown();
    }
    // Opens the panel past its code, through its own widgets.
    void Unlock() {
        // Presses the real OK button instead of calling OkPassClick, so the button's wiring is
        // exercised by the tests that start here.
        panel->Show();
        panel->codeIpf->SetText(LogConfig::accessCode);
        panel->codeOkButton->Press();
    }
    // Returns the newest message: the back of the queue if something waits, else the one shown
    // last. Reading uses it up, so a second call with no new toast in between gives an empty
    // string.
    static std::string LastToast() {
        auto* t = Toast::instance;
        std::string msg = t->queue.empty() ? t->lastMsg : t->queue.back().msg;
        // The toast drops repeats and quick successions; every check starts afresh.
        t->queue.clear();
        t->lastMsg.clear();
        // Puts the last showing well into the past, so the next message is not dropped for coming
        // too soon.
        t->lastShowTime = -10;
        return msg;
    }
    LogConfig* panel = nullptr;
};

TEST_F(DevPanelTest, TheCodeIsComparedExactlyAndAskedOncePerRun) {
    panel->Show();
    EXPECT_TRUE(panel->passCodePanel->activeSelf());
    EXPECT_FALSE(panel->contentPanel->activeSelf());
    // The trailing space must make the code fail; number inputs, by contrast, accept spaces around
    // the digits.
    panel->codeIpf->SetText(LogConfig::accessCode + " ");
    panel->OkPassClick();
    EXPECT_EQ(LastToast(), "Code invalid");
    EXPECT_FALSE(config->PassCodeDone);
    panel->codeIpf->SetText(LogConfig::accessCode);
    panel->OkPassClick();
    EXPECT_TRUE(config->PassCodeDone);
    EXPECT_TRUE(panel->contentPanel->activeSelf());

    // A second opening goes straight to the content, but the panel takes no clicks at first; they
    // are let through within 1.1 s.
    panel->Show();
    EXPECT_FALSE(panel->passCodePanel->activeSelf()) << "accepted once this run";
    EXPECT_FALSE(panel->canvasGroup->blocksRaycasts);
    Step(1.1f);
    EXPECT_TRUE(panel->canvasGroup->blocksRaycasts);
}

TEST_F(DevPanelTest, TheFocusedEntryTakesDigitsAndBackspace) {
    panel->Show();
    panel->codeIpf->Focus();
    // The text runs 3, 31, 31, 318, 31, 312: the letter is dropped and Backspace removes the 8.
    // Each key gets a frame of its own.
    for (const char* k : {"3", "1", "x", "8", "Backspace", "2"}) {
        eng::Input::InjectKey(k);
        eng::Engine::Instance().StepFrames(1);
    }
    EXPECT_EQ(panel->codeIpf->text, "312");
    EXPECT_EQ(panel->codeIpf->label->text, "312");
    EXPECT_EQ(panel->goldIpf->text, "") << "only the focused entry types";
}

TEST_F(DevPanelTest, NumberInputsRefuseNegativesAndLetters) {
    Unlock();
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {{"0", true}, {" 250 ", true}, {"-5", false}, {"abc", false}, {"", false}, {"12x", false}};
    for (auto c : cases) {
        // 77 is a marker that none of the inputs spells, so a balance other than 77 afterwards
        // means the input was accepted. It is set again for each case, as an accepted one
        // overwrites it.
        CurrencyController::SetBalance(77);
        panel->goldIpf->SetText(c.text);
        panel->SetGold();
        EXPECT_EQ(CurrencyController::GetBalance() != 77, c.ok) << c.text;
        EXPECT_EQ(LastToast() == "Data invalid", !c.ok) << c.text;
    }
    panel->goldIpf->SetText("0");
    panel->SetGold();
    EXPECT_EQ(CurrencyController::GetBalance(), 0);
    EXPECT_EQ(LastToast(), "Set gold ok: Gold=0");
}

TEST_F(DevPanelTest, SettingALevelUnlocksItsIndexAndMarksTheGuidesPastTheirGates) {
    Unlock();
    // The typed level counts from one and the stored index from zero: 26 becomes 25, which is
    // sub-world 2 and level 5. Both guides are then marked as already shown.
    panel->levelIpf->SetText("26");
    panel->SetLevel();
    EXPECT_EQ(ConfigController::UnlockedSubWorld(), 2);
    EXPECT_EQ(ConfigController::UnlockedLevel(), 5);
    EXPECT_EQ(config->levelMaxReached, 25);
    EXPECT_TRUE(CUtils::GetIsShowFirstGuildeQuest());
    EXPECT_TRUE(Prefs::isShowGuideDaily());
    EXPECT_EQ(Prefs::VersionCheck(), "none");

    // Starts over by hand, so the guide flags set by level 26 cannot carry over into the checks
    // for level 5. The calls stay paired, since the framework's own TearDown closes the second
    // SetUp.
    TearDown();
    SetUp();
    Unlock();
    panel->levelIpf->SetText("5");
    panel->SetLevel();
    // Called only for its reset: the success message is dropped, so the next read can only come
    // from the refused 0.
    LastToast();
    EXPECT_EQ(config->levelMaxReached, 4);
    EXPECT_FALSE(CUtils::GetIsShowFirstGuildeQuest());
    EXPECT_FALSE(Prefs::isShowGuideDaily());

    panel->levelIpf->SetText("0");
    panel->SetLevel();
    EXPECT_EQ(LastToast(), "Data invalid") << "no level before the first";
    EXPECT_EQ(config->levelMaxReached, 4);
}

TEST_F(DevPanelTest, TheUnlockedCursorFromAnIndexSpansWorlds) {
    // The index is 188. A world holds 150 levels, which leaves 38, and ten levels to a sub-world
    // split that into 3 and 8.
    LogConfig::SetLevelMaxReached(151 * 1 + 37);  // world 1, sub-world 3, level 8
    EXPECT_EQ(ConfigController::UnlockedWorld(), 1);
    EXPECT_EQ(ConfigController::UnlockedSubWorld(), 3);
    EXPECT_EQ(ConfigController::UnlockedLevel(), 8);
}

TEST_F(DevPanelTest, TheWordSpellingLevelIsCappedAt211) {
    Unlock();
    // The lock and the count start at values the call must change, so the checks below prove that
    // choosing a level reopens the event and restarts its count.
    Prefs::WordSpellingEventsIsLock(true);
    Prefs::NumWordSpellingEventsPlayed(3);
    panel->grammarIpf->SetText("500");
    panel->SetGrammarQuizLv();
    EXPECT_EQ(Prefs::CurrentWordSpellingLevel(), 211);
    EXPECT_FALSE(Prefs::WordSpellingEventsIsLock());
    EXPECT_EQ(Prefs::NumWordSpellingEventsPlayed(), 0);
}

TEST_F(DevPanelTest, ChoosingAWeekdayEventSwapsItsDayWithTodaysEvent) {
    Unlock();
    // 10 March 2026 is a Tuesday (2): the key event's stored day.
    ASSERT_EQ(LogConfig::TodayWeekdayEntry(), 2);
    Prefs::WeekdayEventStepCollected(4);
    // The select holds the event's entry, not a weekday. Word moves from day 4 to today, day 2,
    // and key takes the freed day 4, so no two events share a day. Today's entry then reads 4, for
    // word.
    panel->weekdayEventSelect->SetValue(4);  // word, stored on Thursday
    panel->SetWeekdayEvent();
    EXPECT_EQ(Prefs::IndexDayInWeekShowCollectWord(), 2);
    EXPECT_EQ(Prefs::IndexDayInWeekShowCollectKey(), 4);
    EXPECT_EQ(LogConfig::TodayWeekdayEntry(), 4);
    EXPECT_EQ(Prefs::WeekdayEventStepCollected(), 0);

    Prefs::WeekdayEventStepCollected(4);
    // Choosing the same event again must not swap the days back; the collected steps still go to
    // 0.
    panel->SetWeekdayEvent();  // already today's: only the reset
    EXPECT_EQ(Prefs::IndexDayInWeekShowCollectWord(), 2);
    EXPECT_EQ(Prefs::IndexDayInWeekShowCollectKey(), 4);
    EXPECT_EQ(Prefs::WeekdayEventStepCollected(), 0);
}

TEST_F(DevPanelTest, EachSwitchActsOnTheFirstChangeAfterARefresh) {
    Unlock();
    EXPECT_FALSE(panel->timeScaleToggle->isOn());
    panel->timeScaleToggle->SetIsOn(true);
    EXPECT_EQ(eng::Time::timeScale, 3);
    panel->timeScaleToggle->SetIsOn(false);
    EXPECT_EQ(eng::Time::timeScale, 3) << "the remembered state changes only at a refresh";
    // The refresh turns the toggle back on to match the scale of 3, so the next switch off counts
    // as a change and brings the scale back to 1.
    panel->UpdateAllUI();
    EXPECT_TRUE(panel->timeScaleToggle->isOn());
    panel->timeScaleToggle->SetIsOn(false);
    EXPECT_EQ(eng::Time::timeScale, 1);

    panel->removeAdsToggle->SetIsOn(true);
    EXPECT_TRUE(CUtils::IsAdsRemoved());
    panel->showFPSToggle->SetIsOn(true);
    EXPECT_TRUE(config->IsShowFPS);
    bool easy = config->IsModeEasy();
    panel->easyTestModeToggle->SetIsOn(!easy);
    EXPECT_EQ(config->IsModeEasy(), !easy);
}

TEST_F(DevPanelTest, EveryOpeningAppendsADiagnosticBlock) {
    Unlock();
    // Unlock has already opened the panel once, so this opening must add a second block behind the
    // first instead of replacing it.
    panel->Show();
    const std::string& log = panel->_logMessage;
    size_t first = log.find("- User IAP");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(log.find("- User IAP", first + 1), std::string::npos);
    EXPECT_NE(log.find("- Group A/B Test: NONE Enable ABTest = False\n"), std::string::npos);
    EXPECT_NE(log.find("- UserType (user_normal/paying/ads_whale): normal\n"), std::string::npos);
    EXPECT_EQ(panel->logText->text, log);
}

TEST_F(DevPanelTest, ClearingAllDataWipesTheStore) {
    Unlock();
    CurrencyController::SetBalance(999);
    LogConfig::SetLevelMaxReached(40);
    // The wipe brings back the starting balance of 100, not zero, and the index held by the live
    // config falls to 0 along with the store.
    panel->ClearAllData();
    EXPECT_EQ(CurrencyController::GetBalance(), 100);
    EXPECT_EQ(config->levelMaxReached, 0);
    EXPECT_EQ(LastToast(), "Delete All Data successfull");
}

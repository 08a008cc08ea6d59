// The event buttons: claimable-step badges, the weekday ring and its end-of-level state, the
// word-spelling readiness and ring, and the highlighted-letter text.
#include "EventScreensFixture.h"
#include "engine/ui/Image.h"
#include "events/EventButton.h"
#include "level/WinVeskoDialog.h"
#include "localisation/LanguageControl.h"

namespace {

// Builds event buttons on a bare screen node and checks their labels, ring and visibility against
// the stored event progress. A test sets the level and preferences, makes a button, calls Init or
// InitEndLevel, then reads the button's public parts; a later change of preferences needs another
// call to show. The fixture's Tuesday at level 40 makes the key event the running one. Make reuses
// one screen and steps a frame so the button starts, so anything its start depends on must be
// stored before Make.
class EventButtonTest : public EventScreensTest {
protected:
    EventButton* Make(TypeEvent t) {
        if (!screen) screen = eng::Node::Create("Home");
        EventButton* b = EventViews::BuildEventButton(screen, t);
        Frames(1);
        return b;
    }
    eng::Node* screen = nullptr;
};

TEST_F(EventButtonTest, ClaimableSteps) {
    const std::vector<int> keys{1, 2, 2, 3, 3, 4};
    struct Case { int step, collected, expected; };
    // Each claimed step uses up its need. From step 0, 4 items pay 1 and 2, and the 1 left over is
    // short of the next 2, so two steps. From step 3, 6 items pay 3 and 3. Step 6 is past the
    // table and gives 0.
    for (Case c : {Case{0, 4, 2}, Case{0, 0, 0}, Case{0, 15, 6}, Case{0, 99, 6}, Case{3, 6, 2}, Case{5, 3, 0}, Case{6, 9, 0}})
        EXPECT_EQ(EventButton::ClaimableSteps(keys, c.step, c.collected), c.expected) << c.step << "/" << c.collected;
}

TEST_F(EventButtonTest, WeekdayButtonFollowsTheEvent) {
    NewestLevel(40);  // Tuesday: keys
    auto* b = Make(TypeEvent::COLLECT_KEY);
    Prefs::WeekdayEventNumCollectedItem(4);
    b->Init(false, 0);
    EXPECT_TRUE(b->node()->activeSelf());
    EXPECT_EQ(b->textClaim->text, "2");
    EXPECT_TRUE(Active(b->claimLable));
    // With a step claimable the ring stops at 0.96, and with nothing collected it still shows
    // 0.07; only the end-of-level full state reaches 1.
    EXPECT_FLOAT_EQ(b->slider->fillAmount, 0.96f);

    Prefs::WeekdayEventNumCollectedItem(0);
    b->Init(false, 0);
    EXPECT_FALSE(Active(b->claimLable));
    EXPECT_FLOAT_EQ(b->slider->fillAmount, 0.07f);
    Frames(2);
    EXPECT_FALSE(b->timeText->text.empty()) << "the time label counts down to midnight";

    auto* word = Make(TypeEvent::COLLECT_WORD);
    word->Init(false, 0);
    EXPECT_FALSE(word->node()->activeSelf()) << "not today";
}

TEST_F(EventButtonTest, AllStepsClaimedRemovesTheButton) {
    NewestLevel(40);
    Prefs::WeekdayEventStepCollected(6);
    eng::Node* home = eng::Node::Create("Home");
    // The button is destroyed during the frames below, so a raw pointer would dangle; the handle
    // turns false instead.
    eng::Handle<eng::Node> h = EventViews::BuildEventButton(home, TypeEvent::COLLECT_KEY)->node()->handle();
    Frames(2);
    EXPECT_FALSE(h) << "removed when it starts";
}

TEST_F(EventButtonTest, DamagedStepIndexReadsAsTheFirstStep) {
    NewestLevel(40);
    Prefs::WeekdayEventStepCollected(-3);
    Prefs::WeekdayEventNumCollectedItem(1);
    auto* b = Make(TypeEvent::COLLECT_KEY);
    b->Init(false, 0);
    // Step -3 is treated as step 0, whose need is 1, so the single item makes one step claimable.
    EXPECT_EQ(b->textClaim->text, "1");
    EXPECT_FLOAT_EQ(b->slider->fillAmount, 0.96f);
}

TEST_F(EventButtonTest, EndOfLevelFullBeforeTheLevelsItems) {
    NewestLevel(40);
    auto* b = Make(TypeEvent::COLLECT_KEY);
    // Set before InitEndLevel so that the button acts as the one on the end-of-level dialog.
    b->onHomeScreen = false;
    Prefs::WeekdayEventNumCollectedItem(3);
    hub->WeekdayEventItemCollectThisLevel = 1;  // 2 already covered step 1 (need 1)
    b->InitEndLevel();
    EXPECT_TRUE(b->IsFull());
    EXPECT_TRUE(Active(b->claimLable));
    EXPECT_FALSE(Active(b->timeLable));
    EXPECT_FLOAT_EQ(b->slider->fillAmount, 1.f);
    WinVeskoDialog::OnStart.Raise();
    EXPECT_FALSE(b->IsFull()) << "a new end-of-level dialog starts afresh";

    // Now 3 - 3 = 0 items were there before the level, below the need of 1. The step was reached
    // by this level's items, so the button is not full beforehand.
    hub->WeekdayEventItemCollectThisLevel = 3;
    b->InitEndLevel();
    EXPECT_FALSE(b->IsFull());
    EXPECT_TRUE(Active(b->timeLable));
}

TEST_F(EventButtonTest, WordSpellingReadinessAndRing) {
    auto* b = Make(TypeEvent::WORDSPELLING);
    NewestLevel(4);  // L = 3
    b->Init(false, 0);
    EXPECT_EQ(Prefs::NumBerPassNotCollectMiniGame(), 3);
    EXPECT_EQ(Prefs::NextLevelToPlayWordSpelling(), 8);
    EXPECT_FLOAT_EQ(b->slider->fillAmount, 0.f);
    EXPECT_FALSE(Active(b->pointRotate));
    EXPECT_EQ(b->textClaim->text, "3");

    NewestLevel(21);  // L = 20
    EXPECT_TRUE(b->CheckLevelReadyPlayWordSpelling(false));
    EXPECT_EQ(Prefs::NumBerPassNotCollectMiniGame(), 5);
    EXPECT_EQ(Prefs::NextLevelToPlayWordSpelling(), 25);
    EXPECT_EQ(b->GetPointSlider(20), (std::pair<int, int>{15, 25}));
    // Level 20 lies halfway between the two points: (20 - 15) / (25 - 15) = 0.5.
    EXPECT_FLOAT_EQ(b->GetProgressSlider(), 0.5f);

    // Matching the stored count of 5 leaves no puzzle waiting, so the button is not ready.
    Prefs::CurrentWordSpellingLevel(5);
    EXPECT_FALSE(b->CheckLevelReadyPlayWordSpelling(false));
    EXPECT_EQ(Prefs::NumBerPassNotCollectMiniGame(), 5) << "the stored waiting count does not change";

    // Back to 0, so that all 13 puzzles count as waiting and the label has to shorten the number.
    Prefs::CurrentWordSpellingLevel(0);
    NewestLevel(101);  // 3 + 1 + 1 + 8 = 13 waiting
    b->Init(false, 0);
    EXPECT_EQ(b->textClaim->text, "9+");
}

TEST_F(EventButtonTest, WordSpellingOnlyInEnglish) {
    eng::Node* lang = eng::Node::Create("Lang");
    auto* lc = lang->AddComponent<LanguageControl>();
    Frames(1);
    // Set after the frame, so nothing the component does when it starts can overwrite it.
    lc->idLanguage = 1;
    NewestLevel(10);
    auto* b = Make(TypeEvent::WORDSPELLING);
    b->Init(false, 0);
    EXPECT_FALSE(b->node()->activeSelf());
    lc->idLanguage = 0;
    b->Init(false, 0);
    EXPECT_TRUE(b->node()->activeSelf());
    // The language is the accepted one here, so only the end-of-level argument can hide the
    // button.
    b->Init(true, 0);
    EXPECT_FALSE(b->node()->activeSelf()) << "not at the end of a level";
}

TEST_F(EventButtonTest, ClickOpensTheWeekdayDialogAndReportsIt) {
    NewestLevel(40);
    auto* b = Make(TypeEvent::COLLECT_KEY);
    b->OnClick();
    Frames(2);
    EXPECT_TRUE(Showing(DialogType::CollectKeyDialog));
    EXPECT_EQ(QueuedCount("view_game_event"), 1u);
}

TEST_F(EventButtonTest, LetterText) {
    // The letter is what follows a single dash, trimmed and put in upper case: "12- q " gives "Q".
    // No dash, or more than one, gives an empty text.
    for (auto [stored, shown] : {std::pair{"12-r", "R"}, {"12- q ", "Q"}, {"12", ""}, {"1-2-3", ""}}) {
        Prefs::LetterHightLightInLevel(stored);
        eng::Node* n = eng::Node::Create("Letter");
        auto* t = n->AddComponent<eng::Text>();
        // The placeholder shows that an empty result was really written and not just left over.
        t->text = "?";
        n->AddComponent<LetterTextKey>();
        Frames(1);
        EXPECT_EQ(t->text, shown) << stored;
    }
}

}  // namespace

// The word-spelling quiz: its built-in questions, cards answered right and wrong, the message
// about the next unlock, and the interstitial after a longer quiz.
#include "DailyFixture.h"

#include <set>

#include "engine/Resources.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/CurrencyController.h"
#include "modes/minigames/MiniGameViews.h"
#include "modes/minigames/WordSpelling.h"
#include "modes/minigames/WordSpellingQuestions.h"

// Drives the quiz through its live dialog: a test sets the counters, opens the quiz, clicks answer
// buttons and steps the engine so the dialog can react. ModesSeam is reset on both sides of a
// test, so nothing set there carries over.
class WordSpellingTest : public DailyFixture {
protected:
    void SetUp() override {
        DailyFixture::SetUp();
        ModesSeam::Reset();
        // The base SetUp has to come first, since dc is dereferenced below when the slots are
        // filled.
        MiniGameViews::RegisterTemplates();
        MiniGameViews::AssignSlots(*dc);
    }
    void TearDown() override {
        ModesSeam::Reset();
        DailyFixture::TearDown();
    }
    // Stores the number of owed cards before showing the dialog, then runs two frames so it can
    // come up. The result can be null or already closing when no card can be shown, so callers
    // check it.
    WordSpellingHomeDialog* OpenQuiz(int owed) {
        Prefs::NumBerPassNotCollectMiniGame(owed);
        keeper->ShowDialogWordSpelling(WordSpellingDialogStatus::MAIN, true);
        Frames(2);
        return WordSpellingHomeDialog::Instance;
    }
    // Answers the shown card right or wrong and lets the next one come in.
    static void Answer(WordSpellingHomeDialog* d, bool right) {
        int answer = d->questionData->answerIndex;
        // There are three options, so stepping one on and wrapping is always a wrong pick: answer
        // 2 gives (2 + 1) % 3 = 0. No time is stepped here; the caller does that before answering
        // the next card.
        int index = right ? answer : (answer + 1) % 3;
        d->main->answerBtns[size_t(index)]->onClick.Raise();
    }
};

TEST_F(WordSpellingTest, AllQuestionsAreThereAndWellFormed) {
    ASSERT_EQ(WordSpellingQuestions::Count(), 211);
    std::set<std::string> questions;
    for (int n = 0; n < 211; ++n) {
        auto q = WordSpellingQuestion::Load(n);
        ASSERT_TRUE(q) << n;
        // The set drops equal options, so a size of 3 also proves that all of them differ.
        std::set<std::string> options(q->answerOptions.begin(), q->answerOptions.end());
        EXPECT_EQ(options.size(), 3u) << n;
        // The key joins the question with its right answer, so two cards may share their wording
        // as long as the answers differ.
        questions.insert(q->question + q->answerOptions[size_t(q->answerIndex)]);
    }
    EXPECT_EQ(questions.size(), 211u) << "no question twice";
    // Numbers run from 0 to 210, which makes 211 the first one past the end.
    EXPECT_FALSE(WordSpellingQuestion::Load(211));
    // The first underscore becomes the {0} placeholder for the answer, and the trailing one is
    // dropped.
    EXPECT_EQ(WordSpellingHomeDialog::ParseString("I _ it_"), "I {0} it");
}

TEST_F(WordSpellingTest, RightAndWrongAnswersUseQuestionsUpAndOnlyRightOnesPay) {
    config->levelMaxReached = 20;
    Prefs::NextLevelToPlayWordSpelling(25);
    auto* d = OpenQuiz(3);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->title->text, "GRAMMAR QUIZ");
    EXPECT_EQ(d->main->titleText->text, "CHOOSE THE CORRECT ANSWER");
    auto first = WordSpellingQuestion::Load(0);
    EXPECT_EQ(d->main->questionTxt->text, first->question) << "the first question is number 0";
    int coins = CurrencyController::GetBalance();

    Answer(d, true);
    EXPECT_EQ(Prefs::CurrentWordSpellingLevel(), 1);
    EXPECT_EQ(Prefs::NumBerPassNotCollectMiniGame(), 2);
    // The answered card shows its text with a yellow part, so the tag proves the text was
    // rewritten.
    EXPECT_NE(d->main->questionTxt->text.find("<color=yellow>"), std::string::npos);
    Answer(d, true);  // a second tap on an answered card only plays its sound
    EXPECT_EQ(Prefs::CurrentWordSpellingLevel(), 1);
    Seconds(2.f);
    EXPECT_EQ(CurrencyController::GetBalance(), coins + 5);

    Answer(d, false);
    EXPECT_EQ(Prefs::CurrentWordSpellingLevel(), 2);
    Seconds(2.f);
    EXPECT_EQ(CurrencyController::GetBalance(), coins + 5) << "a wrong answer pays nothing";

    // The third answer uses up the last of the three owed cards; the wrong one counted too. The
    // guide then names the stored next level, 25.
    Answer(d, true);
    Seconds(2.f);
    EXPECT_EQ(Prefs::NumBerPassNotCollectMiniGame(), 0);
    EXPECT_TRUE(d->guilde->activeSelf());
    EXPECT_EQ(d->guideTxt->text, "Finish Level 25 to unlock new grammar quiz!");
}

TEST_F(WordSpellingTest, AQuestionWithoutAGapKeepsItsText) {
    // Every shipped question has a gap; an asset without one is still shown as written.
    eng::Resources::RegisterProvider("MiniGame/WordSpelling/", [](const std::string&) -> std::optional<std::string> {
        // The requested name is ignored, so whatever number the quiz asks for gets this card.
        return R"({"question":"Which spelling is right?","answerOptions":["yatch","yacht","yaght"],"answerIndex":1})";
    });
    auto* d = OpenQuiz(1);
    ASSERT_TRUE(d);
    std::string text = d->main->questionTxt->text;
    Answer(d, true);
    EXPECT_EQ(d->main->questionTxt->text, text);
}

TEST_F(WordSpellingTest, WithNoNextLevelKnownTheQuizCloses) {
    config->levelMaxReached = 30;
    Prefs::NextLevelToPlayWordSpelling(-1);
    auto* d = OpenQuiz(1);
    ASSERT_TRUE(d);
    auto dAlive = eng::HandleOf(d);  // the dialog is destroyed once closed
    Answer(d, false);
    Seconds(1.f);
    EXPECT_TRUE(!dAlive || !dAlive->IsShowing());
}

TEST_F(WordSpellingTest, TheLastQuestionEndsTheQuizForGood) {
    // 210 is the last valid number. Two cards are owed, so it is the lack of a question that ends
    // the quiz here, not the owed count.
    Prefs::CurrentWordSpellingLevel(210);
    Prefs::NextLevelToPlayWordSpelling(35);
    config->levelMaxReached = 30;
    auto* d = OpenQuiz(2);
    ASSERT_TRUE(d);
    auto dAlive = eng::HandleOf(d);  // the dialog is destroyed once closed
    Answer(d, true);
    Seconds(2.f);
    EXPECT_EQ(Prefs::CurrentWordSpellingLevel(), 211);
    EXPECT_TRUE(!dAlive || !dAlive->IsShowing()) << "no card after the 211th";
}

TEST_F(WordSpellingTest, AMissingQuestionClosesWithoutTouchingTheCounters) {
    // 400 is far beyond the last question, so loading fails on opening. Both counters must keep
    // their values.
    Prefs::CurrentWordSpellingLevel(400);
    auto* d = OpenQuiz(2);
    Frames(2);
    EXPECT_TRUE(!d || !d->IsShowing());
    EXPECT_EQ(Prefs::CurrentWordSpellingLevel(), 400);
    EXPECT_EQ(Prefs::NumBerPassNotCollectMiniGame(), 2);
}

TEST_F(WordSpellingTest, OnlyASecondCardMakesTheCloseAskForAnInterstitial) {
    config->levelMaxReached = 20;
    Prefs::NextLevelToPlayWordSpelling(25);
    auto* d = OpenQuiz(3);
    ASSERT_TRUE(d);
    Answer(d, false);
    Seconds(.5f);
    EXPECT_EQ(d->countPlay, 0) << "the first card of an opening counts nothing";
    // Together with the half second above this gives the next card two seconds to come in before
    // it is answered.
    Seconds(1.5f);
    Answer(d, false);
    EXPECT_EQ(d->countPlay, 1);
    // Capturing starts after both answers, so the logged line has to come from the close.
    eng::LogCapture log;
    d->Close();
    EXPECT_TRUE(log.Contains("interstitial after 1 later cards"));
}

// Compliments and combos: acorns per streak, what ends a streak, the modes without combos, the
// bubble's word by language and combo, the combo badge and the answer-count schedule.
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/world/ParticleSystem.h"
#include "foundation/CUtilsPrefs.h"
#include "level/BoosterViews.h"
#include "level/Compliment.h"
#include "puzzle/Pan.h"
#include "board/BoardFixture.h"

// Board services that let the combo calls reach the compliment.
struct ComboServices : FakeServices {
    // Calls both versions by name: the fake's own, then the BoardServices one, which passes the
    // reset on. Without the second call a wrong word would leave the compliment's streak running.
    void ResetCombo() override {
        FakeServices::ResetCombo();
        BoardServices::ResetCombo();
    }
};

class ComplimentTest : public BoardTest {
protected:
    // The order matters: the component exists before its views are built, and the combo effect is
    // attached before InitStart runs.
    void SetUp() override {
        BoardTest::SetUp();
        auto owned = std::make_unique<ComboServices>();
        // The raw pointer is taken before the move, because Install receives the ownership and the
        // local pointer is empty afterwards.
        svc = owned.get();
        BoardServices::Install(std::move(owned));
        compliment = board->node()->AddComponent<Compliment>();
        BoosterViews::BuildCompliment(canvasNode, compliment);
        eng::Node* fx = eng::Node::Create("ComboEffect", canvasNode);
        compliment->comboEffect = eng::HandleOf(fx->AddComponent<eng::ParticleSystem>());
        // Kept from starting by itself and stopped, so that isPlaying() later means a combo burst.
        compliment->comboEffect->playOnAwake = false;
        compliment->comboEffect->Stop(true);
        compliment->InitStart();
        Frames(1);
    }
    std::string LastBubbleWord() const {
        auto& list = compliment->listComplimentEffects;
        // An empty word means no bubble was made or the newest one is already destroyed.
        if (list.empty() || !list.back()) return "";
        return list.back()->GetComponent<EffectCompliment>()->contentText->text;
    }
    // Three answers that do not cross: CAT, DOG, PIG on rows 0, 2 and 4.
    static GameLevel ThreeWords() {
        return GameLevel{false, "catdogpi", "cat|dog|pig",
                         {"C0|A0|T0", "-|-|-", "D1|O1|G1", "-|-|-", "P2|I2|G2"}};
    }
    Compliment* compliment = nullptr;
    // The level's score after each answer checked (the gameplay controller keeps it).
    std::vector<int> acorns;
    // Stores the running total, not the gain, so three answers paying 1, 2 and 3 read 1, 3, 6.
    void Check(const char* word) {
        board->CheckAnswer(word);
        acorns.push_back(main->ScoreThisLevel());
    }
};

TEST_F(ComplimentTest, ThreeAnswersInARowPayOneTwoThreeAcornsAndTheThirdBursts) {
    // The burst and the pulse need the wheel.
    Pan* pan = eng::Node::Create("Pan", canvasNode)->AddComponent<Pan>();
    eng::Node* dish = eng::Node::Create("Dish", pan->node());
    pan->dishImage = eng::HandleOf(dish->AddComponent<eng::Image>());
    AtLevel(60);
    LoadAndWait(ThreeWords());
    Check("CAT");
    Check("DOG");
    // Two answers in a row are not enough for the burst; the third starts it.
    EXPECT_FALSE(compliment->comboEffect->isPlaying());
    Check("PIG");
    EXPECT_EQ(acorns, (std::vector<int>{1, 3, 6}));
    EXPECT_EQ(CUtils::GetScoreThisLevel(), 6);
    EXPECT_EQ(compliment->_combo, 3);
    EXPECT_TRUE(compliment->_isShow);
    EXPECT_TRUE(compliment->comboEffect->isPlaying());
    Seconds(0.1f);
    // The dish swells on the third answer and must be back at its exact size within 0.6 seconds.
    EXPECT_GT(dish->localScale.x, 1.f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(dish->localScale.x, 1.f);
}

TEST_F(ComplimentTest, AWrongWordOfTwoLettersEndsTheStreakASingleLetterDoesNot) {
    AtLevel(60);
    LoadAndWait(ThreeWords());
    Check("CAT");
    Check("Q");
    Check("DOG");
    // The single letter adds nothing and keeps the streak, so DOG still pays 2 and the total goes
    // from 1 to 3.
    EXPECT_EQ(acorns, (std::vector<int>{1, 1, 3}));
    board->CheckAnswer("QZ");
    EXPECT_EQ(compliment->_combo, 0);
    EXPECT_FALSE(compliment->_isShow);
    Check("PIG");
    // After the two-letter miss PIG pays 1 again, 3 + 1 = 4; with the streak alive it would have
    // been 6.
    EXPECT_EQ(acorns.back(), 4);
}

TEST_F(ComplimentTest, TheEndOfALevelEndsTheStreak) {
    AtLevel(60);
    LoadAndWait(ThreeWords());
    Check("CAT");
    Check("DOG");
    // The total is 1 + 2 = 3 here. Raising the event directly ends the streak without finishing
    // the level, so PIG can still be answered.
    MainController::OnEndGame.Raise();
    EXPECT_EQ(compliment->_combo, 0);
    Check("PIG");
    EXPECT_EQ(acorns.back(), 4) << "the next answer starts a new streak: one acorn";
}

TEST_F(ComplimentTest, DailyModeRunsNoComboAndAddsNoAcorns) {
    config->playMode = PlayMode::DAILY;
    // Called twice because a running combo would have grown by the second call; here the count
    // stays at 0.
    EXPECT_FALSE(compliment->CheckShowCombo());
    EXPECT_FALSE(compliment->CheckShowCombo());
    compliment->AddAcorn(3);
    EXPECT_EQ(compliment->_combo, 0);
    EXPECT_EQ(main->ScoreThisLevel(), 0);
    compliment->ShowCompliment();
    // A bubble still appears in this mode, and with the combo at 0 it takes the first word.
    EXPECT_EQ(LastBubbleWord(), compliment->textShowInLevel[0]);
}

TEST_F(ComplimentTest, BubbleWordFollowsTheComboInEnglishAndIsRandomInFrench) {
    const std::vector<std::string> low = {"GOOD", "GREAT", "AWESOME"};
    ASSERT_EQ(compliment->textShowInLevel.size(), 10u);
    // The first three entries must come from this group, but their order is left open.
    for (int i = 0; i < 3; ++i) EXPECT_NE(std::find(low.begin(), low.end(), compliment->textShowInLevel[i]), low.end());
    for (int combo = 0; combo < 12; ++combo) {
        compliment->_combo = combo;
        compliment->ShowCompliment();
        // The word list has ten entries, so combos 10 and 11 both use the last one, index 9.
        std::string want = compliment->textShowInLevel[std::min(combo, 9)];
        // The bubble shows upper case. The cast is needed because toupper is undefined for
        // negative char values.
        for (auto& ch : want) ch = char(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(LastBubbleWord(), want) << combo;
    }
    // The blanks around the first word check that the bubble trims it, and the expected words keep
    // their mixed case, unlike the English ones.
    compliment->contentComplimentFR = {" Bravo ", "Super"};
    CUtils::SetIDLanguage(1);
    for (int k = 0; k < 10; ++k) {
        compliment->ShowCompliment();
        std::string w = LastBubbleWord();
        EXPECT_TRUE(w == "Bravo" || w == "Super") << w;
    }
}

TEST_F(ComplimentTest, StreakEndRemovesTheBubblesStillShown) {
    compliment->ShowCompliment();
    compliment->ShowCompliment();
    // A copy of the list, so the handles can still be asked after ResetCombo, whatever it does to
    // the original.
    auto bubbles = compliment->listComplimentEffects;
    compliment->ResetCombo();
    Frames(1);
    for (auto& b : bubbles) EXPECT_FALSE(b);
}

TEST_F(ComplimentTest, ComboBadgeShowsTheLowerHalfOfItsParts) {
    eng::Node* badge = eng::Node::Create("ComboFx", canvasNode);
    auto* fx = badge->AddComponent<ComboFx>();
    for (int i = 0; i < 5; ++i) {
        eng::Node* n = eng::Node::Create("Part", badge);
        fx->img.push_back(eng::HandleOf(n->AddComponent<eng::Image>()));
    }
    fx->InitCombo(4);
    std::vector<bool> shown;
    for (auto& i : fx->img) shown.push_back(i->node()->activeSelf());
    // For combo 4, parts 0 to 2 and part 4 are on. Part 3 is off.
    EXPECT_EQ(shown, (std::vector<bool>{true, true, true, false, true}));
    // All parts are switched off first, so that combo 0 can be seen to turn none of them on.
    for (auto& i : fx->img) i->node()->SetActive(false);
    fx->InitCombo(0);
    for (auto& i : fx->img) EXPECT_FALSE(i->node()->activeSelf());
    fx->InitCombo(-1);  // logged, nothing changes
}

TEST_F(ComplimentTest, AnswerCountScheduleByNumberOfAnswers) {
    // Builds text such as " |w0|w1| " with blank items at both ends. The expected NumAnswer of 4
    // shows that these blanks are not counted as answers.
    auto answersOf = [](int n) {
        std::string s = " |";
        for (int i = 0; i < n; ++i) s += (i ? "|w" : "w") + std::to_string(i);
        return s + "| ";
    };
    // Parts of the schedule are random, so the ranges are checked over 50 rounds.
    for (int round = 0; round < 50; ++round) {
        board->gameLevel = GameLevel{false, "w", answersOf(4), {}};
        compliment->GetNumAnswer();
        EXPECT_EQ(compliment->NumAnswer, 4);
        EXPECT_EQ(compliment->answerShowCompliment, (std::vector<int>{1, 4}));

        board->gameLevel = GameLevel{false, "w", answersOf(8), {}};
        compliment->GetNumAnswer();
        auto& s8 = compliment->answerShowCompliment;
        // The same compliment is used for each count, so the exact sizes also show that a call
        // replaces the previous schedule instead of adding to it.
        ASSERT_EQ(s8.size(), 4u);
        EXPECT_TRUE(s8[2] >= 2 && s8[2] <= 4);
        EXPECT_TRUE(s8[3] >= 5 && s8[3] <= 6);

        board->gameLevel = GameLevel{false, "w", answersOf(10), {}};
        compliment->GetNumAnswer();
        auto& s10 = compliment->answerShowCompliment;
        ASSERT_EQ(s10.size(), 5u);
        // Both entries are drawn from 2 to 5 and must differ, or two compliments would fall on the
        // same answer.
        EXPECT_NE(s10[2], s10[3]);
        EXPECT_TRUE(s10[2] >= 2 && s10[2] <= 5 && s10[3] >= 2 && s10[3] <= 5);
        EXPECT_TRUE(s10[4] >= 6 && s10[4] <= 8);

        board->gameLevel = GameLevel{false, "w", answersOf(12), {}};
        compliment->GetNumAnswer();
        // Twelve answers give no schedule at all, even though the call before left five entries.
        EXPECT_TRUE(compliment->answerShowCompliment.empty());
    }
}

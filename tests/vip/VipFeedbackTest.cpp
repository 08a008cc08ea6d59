// What the player sees around a word: the compliment sequence and combo, the collected extra
// words without the extra-word component, and the drag selection with its back-off.
#include "vip/VipFixture.h"

#include "engine/ui/Text.h"
#include "foundation/CUtilsPrefs.h"
#include "modes/VipPuzzleIntro.h"

namespace {
// Searches from the newest effect back, passing over empty entries and effects without a
// ContentText node. Returns an empty string if none is found.
std::string LastComplimentWord(ComplimentVipPuzzle* c) {
    for (auto it = c->listComplimentEffects.rbegin(); it != c->listComplimentEffects.rend(); ++it)
        if (*it)
            if (eng::Node* word = (*it)->Find("ContentText")) return word->GetComponent<eng::Text>()->text;
    return "";
}
}  // namespace

// The level prepares ten words in advance and a combo picks the next one. With four answers,
// compliments are due at the first and the fourth, so the test calls ShowCompliment itself to see
// the words between.
TEST_F(VipTest, ComplimentWordsFollowTheComboAndAWrongWordStartsOver) {
    AtVipLevel(0);
    Serve(0, GameLevel{false, "c|a|t|s", "cat|act|tas|sat",
                       {"C0|A01|T0|-", "-|C1|-|-", "-|T1|-|-", "T2|A2|S23|-", "-|-|A3|-", "-|-|T3|-"}});
    Start();
    auto* c = board->compliment.get();
    ASSERT_EQ(c->textShowInLevel.size(), 10u);
    EXPECT_EQ(c->answerShowCompliment, (std::vector<int>{1, 4}));
    std::vector<std::string> tier1{"GOOD", "GREAT", "AWESOME"};
    // The first three prepared words come from the lowest tier, in an order the test does not fix.
    for (int i = 0; i < 3; ++i) EXPECT_NE(std::find(tier1.begin(), tier1.end(), c->textShowInLevel[size_t(i)]), tier1.end());

    ASSERT_TRUE(board->CheckAnswer("cat"));
    Seconds(1.f);
    EXPECT_EQ(c->listComplimentEffects.size(), 1u);
    EXPECT_EQ(LastComplimentWord(c), c->textShowInLevel[0]);
    ASSERT_TRUE(board->CheckAnswer("act"));
    Seconds(1.f);
    EXPECT_EQ(c->listComplimentEffects.size(), 1u) << "no compliment at the second answer";
    c->ShowCompliment();
    EXPECT_EQ(LastComplimentWord(c), c->textShowInLevel[1]);
    // A rejected word resets the combo, so the next compliment is the first prepared word again.
    EXPECT_FALSE(board->CheckAnswer("xyz"));
    c->ShowCompliment();
    EXPECT_EQ(LastComplimentWord(c), c->textShowInLevel[0]);
}

TEST_F(VipTest, FrenchComplimentComesFromTheFrenchList) {
    AtVipLevel(0);
    Serve(0, CatAct());
    // The language is set before Start, so the scene is built with it.
    CUtils::SetIDLanguage(1);
    Start();
    auto* c = board->compliment.get();
    // Set directly, which saves solving five words to get that far into the combo.
    c->_combo = 5;
    c->ShowCompliment();
    std::string word = LastComplimentWord(c);
    EXPECT_NE(std::find(c->contentComplimentFR.begin(), c->contentComplimentFR.end(), word), c->contentComplimentFR.end()) << word;
}

TEST_F(VipTest, ExtraWordsAreCollectedOnceWithoutTheExtraWordComponent) {
    AtVipLevel(0);
    Serve(0, CatAct());
    // The fixture's BoardServices holds a reference to this set, so a change takes effect at once.
    // "tac" can be laid with the tiles but is not an answer, which makes it an extra word.
    dictionary = {"tac"};
    Start();
    WordListController::Instance->InitExtraWordProcess();
    // Case does not matter: both spellings are accepted, but one entry is stored, in lower case.
    EXPECT_TRUE(board->CheckAnswer("TAC"));
    EXPECT_TRUE(board->CheckAnswer("tac"));
    ASSERT_EQ(WordListController::Instance->GetExtraWord().size(), 1u);
    EXPECT_EQ(WordListController::Instance->GetExtraWord()[0].word, "tac");
    // Gives the collected word time to reach the progress bar, which then stands at one part of
    // the target.
    Seconds(1.2f);
    EXPECT_NEAR(mc->extraProgress->fillAmount, 1.f / float(Prefs::extraTarget()), 1e-4f);
}

// Moving back onto the second-to-last slot removes the last one. A touch on an earlier slot
// neither shortens the selection nor adds the slot twice.
TEST_F(VipTest, DragBacksOffTheLastSlotOnly) {
    AtVipLevel(0);
    Serve(0, GameLevel{false, "c|a|t|s", "cats", {"C0|A0|T0|S0"}});
    Start();
    auto* cam = eng::Camera::main();
    // Slots are world positions, while the injected pointer uses screen pixels.
    auto at = [&](int slot) { return cam->WorldToScreenPoint(pan->letterPositions[size_t(slot)]).xy(); };
    eng::Vec2 p = at(0);
    eng::Input::InjectPointerDown(p.x, p.y);
    Frames();
    auto moveTo = [&](int slot) {
        eng::Vec2 q = at(slot);
        eng::Input::InjectPointerMove(q.x, q.y);
        Frames();
    };
    for (int slot : {1, 2}) moveTo(slot);
    // Back onto the first slot of three (not the second-to-last): nothing changes.
    moveTo(0);
    EXPECT_EQ(drawer->currentIndexes, (std::vector<int>{0, 1, 2}));
    // Back onto the second-to-last: the last one goes.
    moveTo(1);
    EXPECT_EQ(drawer->currentIndexes, (std::vector<int>{0, 1}));
    EXPECT_EQ(TextPreview::instance->GetText(), "CA");
    // Release submits "CA", which is no answer, so the selection is emptied and one wrong swipe is
    // counted.
    eng::Input::InjectPointerUp();
    Frames();
    EXPECT_TRUE(drawer->currentIndexes.empty());
    EXPECT_EQ(board->CountSwipeWrong(), 1);
}

TEST_F(VipTest, IntroMarksTheGuideSeenForAPlayerWithVipProgress) {
    VipPuzzleIntro::RegisterTemplate();
    // The cursor is on level 0 but level 1 is unlocked, which counts as progress.
    AtVipLevel(0, 1);
    eng::Templates::Instantiate(VipPuzzleIntro::TEMPLATE, nullptr);
    Frames(2);
    EXPECT_TRUE(Prefs::isShowGuildeVipPuzzle());
    EXPECT_TRUE(Prefs::IsShowIntrolVipPuzzle());
}

// With cursor and unlocked level both at 0, the guide flag stays false so that the play scene can
// still show the guide; the intro itself is marked as shown in both cases.
TEST_F(VipTest, IntroLeavesTheGuideForANewVipPlayer) {
    VipPuzzleIntro::RegisterTemplate();
    AtVipLevel(0);
    eng::Templates::Instantiate(VipPuzzleIntro::TEMPLATE, nullptr);
    Frames(2);
    EXPECT_FALSE(Prefs::isShowGuildeVipPuzzle());
    EXPECT_TRUE(Prefs::IsShowIntrolVipPuzzle());
}

TEST_F(VipTest, ADragCutOffByALockDoesNotPrefixTheNextWord) {
    AtVipLevel(0);
    Serve(0, CatAct());
    Start();
    auto* cam = eng::Camera::main();
    auto at = [&](int slot) { return cam->WorldToScreenPoint(pan->letterPositions[size_t(slot)]).xy(); };
    eng::Vec2 p = at(0);
    eng::Input::InjectPointerDown(p.x, p.y);
    Frames();
    // With isTouch off the drawer ignores the pointer, so slot 0 is still selected when the
    // release passes by.
    drawer->isTouch = false;  // a booster panel opens mid-drag; the release is not seen
    eng::Input::InjectPointerUp();
    Frames();
    drawer->isTouch = true;
    p = at(1);
    eng::Input::InjectPointerDown(p.x, p.y);
    Frames();
    // If the old slot were kept, this would be {0, 1} and the preview would show "CA".
    EXPECT_EQ(drawer->currentIndexes, (std::vector<int>{1}));
    EXPECT_EQ(TextPreview::instance->GetText(), "A");
    eng::Input::InjectPointerUp();
    Frames();
}

TEST_F(VipTest, LengthNoticeCoversTwoToNineLettersThatNoAnswerHas) {
    AtVipLevel(0);
    Serve(0, CatAct());
    Start();
    auto* preview = TextPreview::instance;
    struct Case {
        const char* word;
        bool notice;
    } cases[] = {{"ABCD", true}, {"ABCDEFGHIJ", false}, {"XYZ", false}, {"AB", true}};
    for (auto c : cases) {
        // Hidden again before each word, so a notice from the previous case cannot be taken for
        // this one.
        preview->contentNotify->SetActive(false);
        EXPECT_FALSE(board->CheckAnswer(c.word)) << c.word;
        EXPECT_EQ(preview->contentNotify->activeSelf(), c.notice) << c.word;
    }
    dictionary = {"abcd"};
    preview->contentNotify->SetActive(false);
    EXPECT_TRUE(board->CheckAnswer("ABCD"));  // a dictionary word gets no notice
    EXPECT_FALSE(preview->contentNotify->activeSelf());
}

TEST_F(VipTest, WrongWordOfTwoTilesShakesThemBackOntoTheirSlots) {
    AtVipLevel(0);
    Serve(0, CatAct());
    Start();
    // Tile 2 of the wheel c|a|t is T, the first tile of the swipe below.
    eng::Node* t = pan->letterTexts[2]->node();
    eng::Vec3 home = t->position();
    Swipe({"T", "C"});
    // Six frames after the release the shake is still running; the later wait lets it finish.
    Frames(6);
    EXPECT_GT(std::abs(t->position().x - home.x), 0.01f) << "shaking";
    Seconds(0.4f);
    EXPECT_NEAR(t->position().x, home.x, 1e-3f);
    EXPECT_NEAR(t->position().y, home.y, 1e-3f);
    // The shake may tilt the tile too, so its rotation has to return to zero along with its
    // position.
    EXPECT_FLOAT_EQ(t->localRotation, 0.f);
}

TEST_F(VipTest, FirstVipLevelShowsTheSwipeGuideUntilTheFirstTouch) {
    AtVipLevel(0);
    Serve(0, CatAct());
    Start();
    // The flag that the intro leaves false for a new player is true once the play scene has shown
    // the guide.
    EXPECT_TRUE(Prefs::isShowGuildeVipPuzzle());
    EXPECT_TRUE(mc->isGuideVip);
    eng::Node* guide = mc->objGuildeVip->node();
    EXPECT_TRUE(guide->activeSelf());
    eng::Node* finger = guide->Find("Finger");
    ASSERT_TRUE(finger && finger->activeSelf());
    eng::Vec3 before = finger->position();
    Seconds(0.3f);
    // Both axes are added up, so movement in either direction is enough.
    EXPECT_GT(std::abs(before.x - finger->position().x) + std::abs(before.y - finger->position().y), 0.01f) << "the finger moves along the tiles";
    eng::Vec2 p = eng::Camera::main()->WorldToScreenPoint(pan->letterPositions[0]).xy();
    eng::Input::InjectPointerDown(p.x, p.y);
    Frames();
    eng::Input::InjectPointerUp();
    // The touch ends the guide; the wait gives it time to disappear, after which the wheel must
    // accept drags.
    Seconds(0.6f);
    EXPECT_FALSE(mc->isGuideVip);
    EXPECT_FALSE(guide->activeSelf());
    EXPECT_TRUE(drawer->isTouch);
}

/*
 * Drives the swipe tutorial over a small hand-built scene, then its VIP variant and the
 * how-to-play dialog, by stepping time and checking where the finger is. A test sets the level and
 * mode and fills the wheel and the board first, then builds the guide, because the first frame
 * decides whether it runs and how long it waits. Tiles stand at x = 0, 1, 2, so a path point's x
 * tells which tile was taken. The VIP guide shares the wheel but gets its answers through static
 * callbacks instead of the board.
 */
#include "tests/lvlend/LvlendWorld.h"

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/world/LineRenderer.h"
#include "foundation/CPlayerPrefs.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/ConfigController.h"
#include "foundation/DialogController.h"
#include "foundation/DialogViews.h"
#include "level/GuideControllerKV.h"
#include "level/GuideViews.h"
#include "level/HowToPlayDialog.h"
#include "level/MainController.h"
#include "puzzle/Cell.h"
#include "puzzle/WordRegion.h"

namespace {

class Guide : public LvlendWorld {
protected:
    // The wheel and the board are left empty here, so that a test can choose letters and answers
    // before the guide exists.
    void SetUp() override {
        LvlendWorld::SetUp();
        board = eng::Node::Create("WordRegion")->AddComponent<WordRegion>();
        canvas = eng::Node::Create("Canvas");
        wheel = eng::Node::Create("CenterPoint", canvas);
    }
    // Wheel tiles with these letters at x = 0, 1, 2 ... (world units).
    void Tiles(const std::string& letters) {
        for (size_t i = 0; i < letters.size(); ++i) {
            eng::Node* tile = eng::Node::Create(std::string("Tile") + letters[i], wheel);
            tile->SetPosition({float(i), 0, 0});
            // The text is stored in lower case while the answers are mostly upper case, so finding
            // a tile depends on a comparison that ignores case.
            eng::Node::Create("Text", tile)->AddComponent<eng::Text>()->text = std::string(1, char(std::tolower(letters[i])));
        }
    }
    // Answers, each on its own line; `shown` marks a line's cells as shown.
    void Board(const std::vector<std::string>& answers, const std::vector<bool>& shown = {}) {
        board->answer = answers;
        for (size_t i = 0; i < answers.size(); ++i)
            for (size_t k = 0; k < answers[i].size(); ++k) {
                // Crossings are not modelled: a letter gets a separate cell for each answer it is
                // in, and belongs to one line.
                auto* cell = eng::Node::Create("Cell", board->node())->AddComponent<Cell>();
                cell->indexLineWord = {int(i)};
                // A missing or shorter list counts as not shown, so tests without solved lines can
                // leave it out.
                cell->isShown = i < shown.size() && shown[i];
                board->listCell.push_back(eng::HandleOf(cell));
            }
    }
    // The wheel is assigned before the first frame so that the guide has it from its start. Level,
    // mode and answers must be set before this call for the same reason.
    GuideControllerKV* Make() {
        guide = GuideViews::BuildGuide(canvas);
        guide->centerPoint = wheel->handle();
        Frames(1);
        return guide;
    }
    eng::Node* Finger() const { return guide->pointTouch.get(); }

    WordRegion* board = nullptr;
    eng::Node* canvas = nullptr;
    eng::Node* wheel = nullptr;
    GuideControllerKV* guide = nullptr;
};

TEST_F(Guide, FirstLevelShowsTheFingerAfterTwoSecondsAlongTheFirstUnsolvedAnswer) {
    // The cursor counts from zero, so 0 is level one.
    SetCursor(0);
    Tiles("TAC");
    Board({"ACT", "CAT"});
    Make();
    EXPECT_TRUE(guide->IsShowGuide);
    EXPECT_TRUE(guide->FirstLevelStyle());
    // The two checks stand on either side of the two-second wait, at 1.9 and 2.1 seconds.
    Seconds(1.9f);
    EXPECT_FALSE(Finger()->activeSelf());
    Seconds(0.2f);
    ASSERT_TRUE(Finger()->activeSelf());
    ASSERT_EQ(guide->letterPoint.size(), 3u);
    EXPECT_FLOAT_EQ(guide->letterPoint[0].x, 1);  // A
    EXPECT_FLOAT_EQ(guide->letterPoint[1].x, 2);  // C
    EXPECT_FLOAT_EQ(guide->letterPoint[2].x, 0);  // T
    // First-level style: a second a step for a path of three; the whole path is drawn.
    Seconds(0.9f);
    // The clock is at 3.0 s and the finger started near 2.0 s, so it has made one step, from x 1
    // to x 2. The tolerance covers the frame in which it started. At 4.1 s the second step has
    // brought it to x 0.
    EXPECT_NEAR(Finger()->position().x, 2, 0.15);
    EXPECT_EQ(guide->lineRenderer->positionCount(), 3);
    Seconds(1.1f);
    EXPECT_NEAR(Finger()->position().x, 0, 0.05);
    Seconds(0.7f);
    EXPECT_FALSE(Finger()->activeSelf());  // held, faded and hidden, then a 2 s pause
    Seconds(2.0f);
    EXPECT_TRUE(Finger()->activeSelf());  // the second pass
}

TEST_F(Guide, SecondLevelWaitsSixSecondsInAFreshSceneAndOnlyTwoAfterLevelOne) {
    SetCursor(1);
    Tiles("TAC");
    Board({"ACT"});
    Make();
    // A guide built directly on level two has seen no earlier level, so it takes the long wait.
    EXPECT_FLOAT_EQ(guide->_offsetTimeGuide, 6);
    EXPECT_FALSE(guide->FirstLevelStyle());
    Seconds(5.9f);
    EXPECT_FALSE(Finger()->activeSelf());
    Seconds(0.2f);
    EXPECT_TRUE(Finger()->activeSelf());

    SetCursor(0);
    // The same guide hears two level starts, first with level one and then with level two. Coming
    // from level one is what shortens the wait from six seconds to two.
    MainController::OnInitStart.Raise();
    SetCursor(1);
    MainController::OnInitStart.Raise();
    EXPECT_FLOAT_EQ(guide->_offsetTimeGuide, 2);
    EXPECT_TRUE(guide->IsShowGuide);
}

TEST_F(Guide, FromLevelThreeTheTutorialStaysOff) {
    SetCursor(2);
    Tiles("TAC");
    Board({"ACT"});
    Make();
    EXPECT_FALSE(guide->IsShowGuide);
    // Longer than both the two-second and the six-second wait, so a finger that was merely late
    // would be caught.
    Seconds(7.f);
    EXPECT_FALSE(Finger()->activeSelf());
}

TEST_F(Guide, PathTakesEachTileOnceAndSkipsLettersTheWheelLacks) {
    Tiles("TOOX");
    Make();
    // t takes tile 0 and the two o's take tiles 1 and 2. The last t finds its tile used and is
    // dropped without breaking off the path, so three points remain for four letters.
    guide->GetListPosLetterWord("toot");
    ASSERT_EQ(guide->letterPoint.size(), 3u);
    EXPECT_FLOAT_EQ(guide->letterPoint[0].x, 0);
    EXPECT_FLOAT_EQ(guide->letterPoint[1].x, 1);
    EXPECT_FLOAT_EQ(guide->letterPoint[2].x, 2);
}

TEST_F(Guide, PathMatchesAccentedLettersWhateverTheirCase) {
    for (const char* letter : {"é", "t", "e"}) {
        eng::Node* tile = eng::Node::Create("Tile", wheel);
        // The new tile is already a child of the wheel here, so the count less one gives its own
        // index, and x starts at 0.
        tile->SetPosition({float(wheel->childCount() - 1), 0, 0});
        eng::Node::Create("Text", tile)->AddComponent<eng::Text>()->text = letter;
    }
    Make();
    // É takes the é tile at 0 and T the tile at 1. The second É finds its tile used and must not
    // fall back on the plain e at 2, because the accent counts even though the case does not.
    guide->GetListPosLetterWord("ÉTÉ");
    ASSERT_EQ(guide->letterPoint.size(), 2u);  // one É tile on the wheel
    EXPECT_FLOAT_EQ(guide->letterPoint[0].x, 0);
    EXPECT_FLOAT_EQ(guide->letterPoint[1].x, 1);
}

TEST_F(Guide, SolvedLinesDropOutOfTheShownWordsAndTheCheat) {
    SetCursor(0);
    Tiles("TAC");
    Board({"ACT", "CAT", "TA"}, {true, false, false});
    Make();
    guide->FindWordToGuide();
    // The remaining answers keep their board order, and the cheat takes the first of them.
    EXPECT_EQ(guide->answerGuide, (std::vector<std::string>{"CAT", "TA"}));
    EXPECT_EQ(guide->GetWordToCheat(), "CAT");
}

TEST_F(Guide, FirstDailyShowsOnlyTheFirstSwipeWord) {
    // At this level the main mode would show no tutorial, so the guide runs here because of the
    // daily mode.
    SetCursor(20);
    config->playMode = PlayMode::DAILY;
    Tiles("TAC");
    Board({"ACT", "CAT"});
    // The word is given in lower case and is the second answer. The guide must match it whatever
    // its case, return the board's spelling and pass over ACT although that is unsolved.
    board->textFirstSwipe = "cat";
    Make();
    EXPECT_TRUE(guide->IsShowGuide);
    EXPECT_TRUE(guide->isFirstPlayDaily);
    EXPECT_FLOAT_EQ(guide->_offsetTimeGuide, 2);
    guide->FindWordToGuide();
    EXPECT_EQ(guide->answerGuide, (std::vector<std::string>{"CAT"}));
}

TEST_F(Guide, TouchingDuringAPassBreaksTheLineButTheFingerGoesOn) {
    SetCursor(1);
    Tiles("TAC");
    Board({"ACT"});
    Make();
    // Just past the six-second wait of level two, so the first pass is under way when the touch
    // comes.
    Seconds(6.2f);
    ASSERT_TRUE(guide->isDragging);
    eng::Input::InjectPointerDown(10, 10);
    Frames(2);
    EXPECT_TRUE(guide->breakDrawer);
    EXPECT_FALSE(guide->isDragging);
    // The touch ends the line, not the movement. The position is stored so that the next check can
    // prove the finger still travels.
    float x = Finger()->position().x;
    Seconds(0.3f);
    EXPECT_NE(Finger()->position().x, x);
    eng::Input::InjectPointerUp(10, 10);
    // Dragging keeps pushing the next demonstration back.
    guide->InvokeGuide();
    EXPECT_TRUE(guide->IsInvoking("CallShowGuide"));
}

TEST_F(Guide, WinningStopsTheDemonstrationAndHidesTheLine) {
    SetCursor(0);
    Tiles("TAC");
    Board({"ACT"});
    Make();
    Seconds(2.5f);
    ASSERT_TRUE(guide->Demonstrating());
    // The win flag is set directly. The guide notices it on its next frame and stops the pass; the
    // line is checked a little later.
    config->IsWinPuzzle = true;
    Frames(1);
    EXPECT_FALSE(guide->Demonstrating());
    Seconds(0.6f);
    EXPECT_FALSE(guide->lineRenderer->enabled());
    // The points are cleared as well as the line switched off, so no old path can show when it is
    // enabled again.
    EXPECT_EQ(guide->lineRenderer->positionCount(), 0);
}

TEST_F(Guide, HintIntroDueOnLevelThreeHoldsTheScheduledShowing) {
    eng::Node::Create("MainController")->AddComponent<MainController>();
    SetCursor(1);
    Tiles("TAC");
    Board({"ACT"});
    Make();
    config->levelMaxReached = 2;
    guide->CallShowGuide();
    EXPECT_FALSE(guide->Demonstrating());
    // The same call is made twice with just this flag changed, so the unseen hint introduction is
    // what held the first showing back.
    CUtils::SetIsShowIntroHint(true);
    guide->CallShowGuide();
    EXPECT_TRUE(guide->Demonstrating());
}

TEST_F(Guide, HowToPlayShowsTheExampleWordOfTheLanguage) {
    GuideViews::RegisterTemplates();
    GuideViews::AssignSlots(*DialogController::instance);
    // The fields are named after the English letters but are plain slots: in language 1, text_W
    // holds M and text_D holds T.
    const std::pair<int, const char*> cases[] = {{0, "WORD"}, {1, "MOST"}, {2, "WORT"}};
    for (auto [lang, word] : cases) {
        SCOPED_TRACE(word);
        CUtils::SetIDLanguage(lang);
        DialogController::instance->ShowDialog(DialogType::HowtoPlay);
        Frames(2);
        auto* d = DialogController::instance->GetCurrentAs<HowToPlayDialog>();
        ASSERT_NE(d, nullptr);
        std::string tiles = d->text_W->text + d->text_O->text + d->text_R->text + d->text_D->text;
        std::string dish = d->text_W_Dish->text + d->text_O_Dish->text + d->text_R_Dish->text + d->text_D_Dish->text;
        EXPECT_EQ(tiles, word);
        EXPECT_EQ(dish, word);
        // The animated content is held back at first and comes up within the next second.
        EXPECT_FALSE(d->contentAnim->activeSelf());
        Seconds(1.f);
        EXPECT_TRUE(d->contentAnim->activeSelf());
        // The handle is copied before closing because the dialog must not be read afterwards. It
        // turns empty once the trail is gone, which shows that closing leaves no trail behind.
        eng::Handle<eng::Node> trail = d->traiRen;
        d->Close();
        Seconds(1.f);
        EXPECT_FALSE(trail);
        // The slot must be free again, or the next language could not open its own dialog.
        EXPECT_FALSE(DialogController::instance->current);
    }
}

}  // namespace

#include "level/GuideVipControllerKV.h"
#include "engine/ui/Image.h"
#include "engine/ui/Canvas.h"

namespace {

// Assembles the VIP guide by hand. Tile texts are used exactly as passed and may hold more than
// one letter, which the base fixture's Tiles cannot give.
class VipGuide : public Guide {
protected:
    GuideVipControllerKV* MakeVip(const std::vector<std::string>& tiles) {
        for (size_t i = 0; i < tiles.size(); ++i) {
            eng::Node* tile = eng::Node::Create("Tile", wheel);
            tile->SetPosition({float(i), 0, 0});
            eng::Node::Create("Text", tile)->AddComponent<eng::Text>()->text = tiles[i];
        }
        eng::Node* n = eng::Node::Create("GuideVip", canvas);
        // The line renderer is added before the controller, and the finger, the image and the
        // wheel are assigned before the first frame, so that the controller starts with all its
        // parts in place.
        n->AddComponent<eng::LineRenderer>();
        auto* g = n->AddComponent<GuideVipControllerKV>();
        eng::Node* finger = eng::Node::Create("Finger", canvas);
        g->fingerImage = eng::HandleOf(finger->AddComponent<eng::Image>());
        // Starts hidden, so an active finger later proves that a showing began.
        finger->SetActive(false);
        g->pointTouch = finger->handle();
        g->centerPoint = wheel->handle();
        Frames(1);
        return g;
    }
};

TEST_F(VipGuide, TwoLetterTilesJoinThePathOnceAndTheWholePathIsDrawn) {
    GuideVipControllerKV::links.answers = [] { return std::vector<std::string>{"STAR", "RATS"}; };
    GuideVipControllerKV::links.lineComplete = [](int line) { return line == 0; };
    auto* g = MakeVip({"ts", "a", "r", "st", "x"});
    EXPECT_EQ(g->WordToGuide(), "RATS");
    g->CallShowGuide();
    // R, A, then T takes "ts" (T and the next S); the S still has its own turn and finds no
    // tile of its own ("st" is neither "S" nor, as the last letter, a pair).
    ASSERT_EQ(g->letterPoint.size(), 3u);
    EXPECT_FLOAT_EQ(g->letterPoint[0].x, 2);
    EXPECT_FLOAT_EQ(g->letterPoint[1].x, 1);
    EXPECT_FLOAT_EQ(g->letterPoint[2].x, 0);
    EXPECT_EQ(g->lineRenderer->positionCount(), 3);
    EXPECT_TRUE(g->pointTouch->activeSelf());
    // The tile at index 0 is on the path and gets its own sorting, so that it can be drawn above
    // its surroundings.
    EXPECT_TRUE(wheel->GetChild(0)->GetComponent<eng::Canvas>()->overrideSorting);
}

TEST_F(VipGuide, OnePassACycleUntilTheFirstTouchCancelsIt) {
    GuideVipControllerKV::links.answers = [] { return std::vector<std::string>{"AB"}; };
    auto* g = MakeVip({"a", "b"});
    g->CallShowGuide();
    Seconds(1.5f + 0.4f + 0.6f);
    EXPECT_FALSE(g->pointTouch->activeSelf());
    // The finger is hidden, but its opacity is already back at 1; otherwise the next pass would
    // run with an invisible finger.
    EXPECT_FLOAT_EQ(g->fingerImage->color.a, 1);
    Seconds(2.f + 4.1f);
    EXPECT_TRUE(g->pointTouch->activeSelf());
    g->CancelGuide();
    EXPECT_FALSE(g->pointTouch->activeSelf());
    EXPECT_FALSE(g->lineRenderer->enabled());
    // Longer than the 6.1 s after which the second pass was visible above, so a cycle that
    // survived the cancel would show itself.
    Seconds(8.f);
    EXPECT_FALSE(g->pointTouch->activeSelf());
}

TEST_F(VipGuide, ASecondCopyRemovesItself) {
    auto* first = MakeVip({"a"});
    eng::Node* other = eng::Node::Create("GuideVip2");
    // The handle is taken first, since the node may be gone after the frame. Both an empty handle
    // and a node marked as destroyed count as removed.
    auto otherAlive = other->handle();
    other->AddComponent<GuideVipControllerKV>();
    Frames(1);
    EXPECT_EQ(GuideVipControllerKV::Instance, first);
    EXPECT_TRUE(!otherAlive || otherAlive->destroyed()) << "removed at the end of the frame";
}

}  // namespace

#include "engine/render/Renderer.h"
#include "engine/ui/UiRenderer.h"

namespace {
// A picture of the how-to-play dialog for a look by eye (in the build folder).
TEST_F(Guide, RendersTheHowToPlayDialog) {
    // The templates and slots must be in place before ShowDialog, which builds the dialog from
    // them.
    GuideViews::RegisterTemplates();
    GuideViews::AssignSlots(*DialogController::instance);
    DialogController::instance->ShowDialog(DialogType::HowtoPlay);
    // The dialog's content appears some time after opening, so an earlier picture would miss it.
    Seconds(1.5f);
    eng::DrawList list;
    eng::UiRenderer::BuildFrame(list);
    // The test passes when the picture could be drawn and written; its pixels are not compared
    // with anything.
    EXPECT_TRUE(eng::RenderToPng(list, 720, 1280, std::string(WV_BINARY_DIR) + "/lvlend_how_to_play.png",
                                 eng::UiRenderer::ClearColor()));
}
}  // namespace

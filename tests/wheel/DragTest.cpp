/*
 * Drives the letter wheel as a finger would and checks what a drag leaves behind: the preview, the
 * line, the look of the letters and the word handed over. Most tests load some letters, find the
 * place a letter was shuffled to, turn that place into a screen point and press, move and release
 * there. Finished words end up in standIn.handed, and standIn's other fields set how the board
 * answers. Animations and timed hints are checked after stepping frames, seconds or the clock. A
 * few tests call the line and radius calculations directly.
 */
#include <algorithm>

#include "WheelFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/world/LineRenderer.h"
#include "foundation/CPlayerPrefs.h"
#include "foundation/DialogController.h"
#include "foundation/PluginExtension.h"
#include "foundation/Prefs.h"
#include "events/CollectEventManager.h"
#include "level/GuideControllerKV.h"
#include "puzzle/WordRegion.h"
#include "shell/AutoPlayController.h"
#include "shell/DialogControllerNew.h"
#include "shell/FeedbackForm.h"

namespace {
// A feedback form whose overlay the test puts up and takes down.
struct OverlayForm : FeedbackForm {
    bool up = false;
    bool OverlayShown() const override { return up; }
};
}  // namespace

TEST_F(WheelTest, DragSpellsCatAndHandsTheWordToTheBoard) {
    LoadWord("atc");
    // Repeats the shuffle with the same seed, 0, so the expected order follows from the shuffle
    // itself and is not written out here.
    std::vector<int> seeded{0, 1, 2};
    PluginExtension::Shuffle(seeded, 0);
    ASSERT_EQ(pan->indexes, seeded) << "the first level seeds the order with its number";
    ASSERT_EQ(preview->word.size(), 3u);

    const std::string expect[] = {"C", "CA", "CAT"};
    for (int i = 0; i < 3; ++i) {
        // PlaceOf is asked for the lower-case letter as loaded, while the preview shows capitals.
        eng::Vec2 p = ScreenOfPlace(PlaceOf("cat"[i]));
        if (i == 0)
            Press(p);
        else
            MoveTo(p);
        EXPECT_EQ(preview->GetText(), expect[i]);
        auto tiles = preview->TileTexts();
        ASSERT_EQ(tiles.size(), size_t(i + 1));
        EXPECT_EQ(tiles.back()->text, std::string(1, "CAT"[i]));
    }
    Frames();
    EXPECT_TRUE(preview->IsShown());
    EXPECT_EQ(drawer->lineRenderer->positionCount(), 3) << "a segment C-A, A-T; the finger rests on T";
    // Two numberings meet here: a place is a position on the dish, and indexes[place] is the
    // letter lying there. letterTexts and the selection rings go by letter, letterPositions by
    // place, so a place must pass through indexes before it selects a text.
    auto* t = pan->letterTexts[size_t(pan->indexes[size_t(PlaceOf('t'))])].get();
    // A selected letter is 5 larger; the release below brings it back to the base size.
    EXPECT_EQ(t->fontSize, pan->FontSizeLetter() + 5);

    Release();
    EXPECT_EQ(standIn.handed, std::vector<std::string>{"CAT"});
    EXPECT_EQ(preview->backgroundAnswer->color, preview->answerColor);
    EXPECT_EQ(drawer->lineRenderer->positionCount(), 0);
    EXPECT_TRUE(drawer->currentIndexes.empty());
    EXPECT_EQ(t->fontSize, pan->FontSizeLetter());
}

TEST_F(WheelTest, MovingBackTakesOnlyTheLastLetterAndReplaysItsPredecessorsClip) {
    LoadWord("cats");
    DragOver("cat");
    auto before = LetterPlays();
    ASSERT_EQ(before.size(), 3u);
    // The clip number follows the position in the word, not the letter: the third letter selected
    // plays letter_3.
    EXPECT_EQ(before, (std::vector<std::string>{"sounds/letter_1", "sounds/letter_2", "sounds/letter_3"}));

    // With C, A, T selected, C is two steps back and nothing changes. Only A, the letter just
    // before the last, takes back T; after that C is the neighbour of the last letter and takes
    // back A.
    MoveTo(ScreenOfPlace(PlaceOf('c')));
    EXPECT_EQ(preview->GetText(), "CAT") << "an earlier letter than the one before the last is ignored";
    MoveTo(ScreenOfPlace(PlaceOf('a')));
    EXPECT_EQ(preview->GetText(), "CA");
    auto plays = LetterPlays();
    // Three clips from the drag and one for the step back to A; the ignored move to C played none.
    ASSERT_EQ(plays.size(), 4u);
    EXPECT_EQ(plays.back(), "sounds/letter_2") << "the clip A played when it was selected";
    auto* t = pan->letterTexts[size_t(pan->indexes[size_t(PlaceOf('t'))])].get();
    EXPECT_EQ(t->fontSize, pan->FontSizeLetter());
    MoveTo(ScreenOfPlace(PlaceOf('c')));
    EXPECT_EQ(preview->GetText(), "C");
    EXPECT_EQ(LetterPlays().back(), "sounds/letter_1");
    Release();
    EXPECT_EQ(standIn.handed, std::vector<std::string>{"C"});
}

TEST_F(WheelTest, AWrongWordShakesItsLettersBackOntoTheirPlaces) {
    // Makes the board refuse the words handed over, which is what starts the shake.
    standIn.accept = false;
    LoadWord("atc");
    DragOver("ta");
    Release();
    EXPECT_EQ(preview->backgroundAnswer->color, preview->wrongColor);
    auto* t = pan->letterTexts[size_t(pan->indexes[size_t(PlaceOf('t'))])]->node();
    eng::Vec3 place = pan->letterPositions[size_t(PlaceOf('t'))];
    // Two frames land in the middle of the shake, and the 0.4 seconds below outlast it.
    Frames(2);
    EXPECT_NE(t->localRotation, 0.f) << "mid-shake";
    Seconds(0.4f);
    EXPECT_EQ(t->localRotation, 0.f);
    EXPECT_NEAR(t->position().x, place.x, 1e-4f);
    EXPECT_NEAR(t->position().y, place.y, 1e-4f);

    // One letter, or none: standIn.handed over, never shaken.
    for (std::string letters : {"c", ""}) {
        // A press 400 below the first place touches no letter, so its release hands over an empty
        // word.
        if (letters.empty())
            Press(ScreenOfPlace(0) + eng::Vec2{0, -400});
        else
            DragOver(letters);
        Release();
        Frames(2);
        for (auto& l : pan->letterTexts) EXPECT_EQ(l->node()->localRotation, 0.f);
    }
    // The list collects the words of the whole test, so the refused "TA" still comes first.
    EXPECT_EQ(standIn.handed, (std::vector<std::string>{"TA", "C", ""}));
}

TEST_F(WheelTest, LocksIgnoreTheFingerAndKeepThePreview) {
    auto* dialogs = eng::Node::Create("Dialogs")->AddComponent<DialogController>();
    auto* dialog = eng::Node::Create("SomeDialog")->AddComponent<Dialog>();
    eng::Node* formHolder = eng::Node::Create("Feedback");
    formHolder->tag = "Feedback";
    auto* form = formHolder->AddComponent<OverlayForm>();
    LoadWord("atc");
    ASSERT_EQ(drawer->feedbackForm.get(), form) << "the form on the object tagged Feedback";
    // A marker text: if it survives the drag, the locked input did not write to the preview.
    preview->SetText("OLD");
    struct Case {
        const char* name;
        std::function<void(bool)> set;
    };
    // Each entry switches one lock on and off again, so a case is tested with the others released.
    // For "input closed" the flag is inverted: locked means isTouch is false.
    const Case cases[] = {
        {"dialog open", [&](bool on) { dialogs->current = on ? eng::HandleOf(dialog) : eng::Handle<Dialog>(); }},
        {"input closed", [this](bool on) { drawer->isTouch = !on; }},
        {"won", [this](bool on) { drawer->win = on; }},
        {"pick-up target", [this](bool on) { main->isShowPickUp = on; }},
        {"squirrel guide", [this](bool on) { main->IsShowGuideSquirrel = on; }},
        {"rewarded-letter guide", [this](bool on) { main->isShowGuideReward = on; }},
        {"feedback form", [form](bool on) { form->up = on; }},
    };
    for (const Case& c : cases) {
        c.set(true);
        DragOver("ca");
        Release();
        EXPECT_TRUE(standIn.handed.empty()) << c.name;
        EXPECT_EQ(preview->GetText(), "OLD") << c.name;
        EXPECT_TRUE(drawer->currentIndexes.empty()) << c.name;
        c.set(false);
    }
    // The same drag goes through once the locks are off, which shows that the empty results above
    // came from the locks and not from the drag itself.
    DragOver("ca");
    Release();
    EXPECT_EQ(standIn.handed, std::vector<std::string>{"CA"});

    // The update prompt stays up once shown.
    auto* keeper = eng::Node::Create("DialogControllerNew")->AddComponent<DialogControllerNew>();
    // Comes last because this lock is not taken back: the count stays at the one word from the
    // drag just before.
    keeper->ShowDialogUpdateGame();
    DragOver("ca");
    Release();
    EXPECT_EQ(standIn.handed.size(), 1u) << "update prompt";
    EXPECT_EQ(drawer->InputLockReason(), "the update prompt is up");
}

TEST_F(WheelTest, ADragWhoseReleaseWasMissedDoesNotPrefixTheNextWord) {
    LoadWord("atc");
    DragOver("ca");
    drawer->isTouch = false;  // a dialog came up: the release goes unseen
    Release();
    drawer->isTouch = true;
    // If the letters of the broken-off drag were still selected, this would read "CAT" instead of
    // "T".
    DragOver("t");
    EXPECT_EQ(preview->GetText(), "T");
    Release();
    EXPECT_EQ(standIn.handed, std::vector<std::string>{"T"});
}

TEST_F(WheelTest, ClearInputEndsTheDragAndLeavesLettersReadable) {
    LoadWord("atc");
    DragOver("ca");
    // Called while the finger is still down, so the later Release belongs to a drag that has
    // already been emptied.
    drawer->ClearInput();
    EXPECT_FALSE(drawer->isDragging);
    EXPECT_TRUE(drawer->currentIndexes.empty());
    EXPECT_EQ(preview->GetText(), "");
    EXPECT_FALSE(preview->IsShown());
    for (auto& l : pan->letterTexts) {
        EXPECT_EQ(l->color, eng::Color::Black()) << "black on the white dish";
        EXPECT_EQ(l->fontSize, pan->FontSizeLetter());
    }
    Release();
    EXPECT_EQ(standIn.handed, std::vector<std::string>{""}) << "the lifted finger hands over what is left";
}

TEST_F(WheelTest, TheLastAnswerHintPlaysOncePerLevelAfterFiveQuietSeconds) {
    // Fixes the clock, so the quiet time measured below is what the test adds with Move.
    eng::Clock::Set("2026-03-01 10:00:00");
    // References into standIn: assigning left changes how many answers the board reports as open,
    // and shown follows its count of hints.
    int& shown = standIn.endWordHints;
    int& left = standIn.left;
    left = 2;
    LoadWord("atc");
    DragOver("ca");
    Release();
    left = 1;
    // Four seconds are short of the limit, and two more make six, so the hint plays between the
    // two checks. Ten further seconds bring no second one.
    eng::Clock::Move(eng::TimeSpan::FromSeconds(4));
    Frames();
    EXPECT_EQ(shown, 0);
    eng::Clock::Move(eng::TimeSpan::FromSeconds(2));
    Frames(3);
    EXPECT_EQ(shown, 1);
    eng::Clock::Move(eng::TimeSpan::FromSeconds(10));
    Frames(3);
    EXPECT_EQ(shown, 1) << "once per level";

    // A new level start lifts the once-per-level limit. left is still 1, so the hint comes without
    // the clock moving again.
    MainController::OnInitStart.Raise();
    drawer->isTouch = true;
    Frames();
    EXPECT_EQ(shown, 2) << "a level resumed with one answer left shows it at once";
}

TEST_F(WheelTest, HitRadiusAndRingScaleFollowTheLetterCount) {
    struct Case {
        int n;
        float hit, ring;
    };
    // The hit radius falls in steps from 1.68 to 0.72. The ring scale stays at 1.1 up to five
    // letters and then loses 0.055 per letter: 1.045 for six, 0.99 for seven, down to 0.88 for
    // nine.
    const Case cases[] = {{2, 1.68f, 1.1f}, {3, 1.68f, 1.1f}, {4, 1.44f, 1.1f},  {5, 1.2f, 1.1f},
                          {6, 1.2f, 1.045f}, {7, 0.96f, 0.99f}, {8, 0.96f, 0.935f}, {9, 0.72f, 0.88f}};
    for (const Case& c : cases) {
        drawer->ChangeRadius(c.n);
        EXPECT_FLOAT_EQ(drawer->GetRadius(), c.hit) << c.n;
        EXPECT_FLOAT_EQ(drawer->scaleCycle, c.ring) << c.n;
        EXPECT_FLOAT_EQ(pan->GetScaleLetter(c.n), c.ring) << c.n;
    }
    // Goes straight from the smallest wheel to the largest, since the radius must come from the
    // count alone and not from the previous value.
    drawer->ChangeRadius(3);
    drawer->ChangeRadius(9);
    EXPECT_FLOAT_EQ(drawer->GetRadius(), 0.72f) << "whatever level came before";
}

TEST_F(WheelTest, NearestPointTakesTheFirstOfEquallyNearOnes) {
    std::vector<eng::Vec3> pts{{1, 0, 0}, {-1, 0, 0}, {0, 2, 0}};
    // The first two points both lie at distance 1, and the lower index wins. From x = -0.1 the
    // distances are 1.1 and 0.9, so the second point is nearer.
    EXPECT_EQ(LineDrawer::GetNearestPosition({0, 0, 0}, pts), 0);
    EXPECT_EQ(LineDrawer::GetNearestPosition({-0.1f, 0, 0}, pts), 1);
    // No points give -1, so a result must be checked before it is used as an index.
    EXPECT_EQ(LineDrawer::GetNearestPosition({0, 0, 5}, {}), -1);
}

TEST_F(WheelTest, SmoothedLineRunsThroughThePointsEndingOnTheLast) {
    std::vector<eng::Vec3> pts{{0, 0, 90}, {2, 0, 90}, {2, 2, 90}};
    auto line = LineDrawer::SmoothLine(pts);
    // The count is (points + 2) * 8, so three points give 40 samples.
    ASSERT_EQ(line.size(), size_t((3 + 2) * 8));
    EXPECT_EQ(line.back(), pts.back());
    // Samples are computed in floating point, so passing through a point means coming within 1e-4
    // of it; the last point alone is compared exactly.
    auto hits = [&](eng::Vec3 p) {
        return std::any_of(line.begin(), line.end(), [&](eng::Vec3 q) { return (q - p).Length() < 1e-4f; });
    };
    EXPECT_TRUE(hits(pts[1])) << "passes through the middle point";
    // A single point has nothing to smooth and comes back as it is.
    EXPECT_EQ(LineDrawer::SmoothLine({pts[0]}), std::vector<eng::Vec3>{pts[0]});

    // Without rings the drag draws the smoothed line.
    drawer->useLineSwipe = false;
    LoadWord("atc");
    DragOver("ca");
    // Halfway between C and T the finger rests on no letter, so it adds itself as the third point
    // after C and A.
    MoveTo(ScreenOfPlace(PlaceOf('c')) * 0.5f + ScreenOfPlace(PlaceOf('t')) * 0.5f);
    EXPECT_EQ(drawer->points.size(), 3u);
    EXPECT_EQ(drawer->lineRenderer->positionCount(), (3 + 2) * 8);
}

TEST_F(WheelTest, SelectionRingsFollowTheLevelAndTheCollectLetter) {
    struct Case {
        int levelMax;
        bool tutorialSeen, squirrel;
        const char* layer;
        int order;
        bool collect;  // the letter-collect event is on (from level 30, on Wednesdays)
    };
    const Case cases[] = {
        {0, false, false, "UI", 14, false},            // first level: over the letters for the tutorial
        {4, true, false, "MyLineRenderer", 2, false},  // behind the letters
        {4, true, true, "UI", 14, false},              // the squirrel guide lifts them again
        {40, true, false, "MyLineRenderer", 2, true},
        {40, true, true, "UI", 14, true},
    };
    // This date is a Wednesday, so of the event's two conditions only the level varies between the
    // cases.
    eng::Clock::Set(eng::DateTime(2026, 3, 11, 12, 0, 0));
    // Makes t the collect letter, which is why the checks below expect an additional ring on "T".
    Prefs::LetterHightLightInLevel("39-t");
    eng::Node::Create("CollectEventManager")->AddComponent<CollectEventManager>();
    for (const Case& c : cases) {
        config->levelMaxReached = c.levelMax;
        CPlayerPrefs::SetBool("ShowGuideLevelOne", c.tutorialSeen);
        // The cases share one wheel, so each starts a new level and loads the letters again over
        // what the previous case left.
        MainController::OnInitStart.Raise();
        LoadWord("atc");
        if (c.squirrel) {
            // Runs when the rings of the loaded word already exist, so the count further down also
            // shows that they are replaced and not doubled.
            drawer->InitCycleLetter(true);
            Frames();
        }
        ASSERT_EQ(drawer->cycleLetters.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            eng::Node* ring = drawer->cycleLetters[size_t(i)].get();
            ASSERT_NE(ring, nullptr);
            EXPECT_EQ(ring->parent(), pan->letterTexts[size_t(i)]->node());
            bool collectLetter = c.collect && pan->letterTexts[size_t(i)]->text == "T";
            EXPECT_EQ(ring->GetSiblingIndex(), collectLetter ? 1 : 0) << "first, or behind the collect letter's ring";
            EXPECT_FALSE(ring->activeSelf());
            auto* canvas = ring->GetComponent<eng::Canvas>();
            EXPECT_EQ(canvas->sortingLayerName, c.layer) << c.levelMax;
            EXPECT_EQ(canvas->sortingOrder, c.order);
            EXPECT_FLOAT_EQ(ring->localScale.x, 1.1f);
        }
        EXPECT_EQ(drawer->lineRenderer->sortingLayerName, c.layer);
        // Counts the children of the letters: three selection rings, plus one on T while the event
        // is on, makes four.
        int rings = 0;
        for (auto& l : pan->letterTexts) rings += l->node()->childCount();
        EXPECT_EQ(rings, c.collect ? 4 : 3) << "one ring a letter, and the collect letter's own; none left from before";
        if (!c.collect) {
            EXPECT_FALSE(drawer->cycle_vip_idle) << c.levelMax;
            continue;
        }
        ASSERT_TRUE(drawer->cycle_vip_idle);
        EXPECT_EQ(drawer->cycle_vip_idle->parent()->GetComponent<eng::Text>()->text, "T");
        EXPECT_EQ(main->rectShowEffectLetterCollect, drawer->cycle_vip_idle);
    }
    // Works on the wheel as the last case left it: touching a letter shows its ring and colours
    // it, and the release turns it black again.
    DragOver("a");
    auto* a = pan->letterTexts[size_t(pan->indexes[size_t(PlaceOf('a'))])].get();
    EXPECT_TRUE(drawer->cycleLetters[size_t(pan->indexes[size_t(PlaceOf('a'))])]->activeSelf());
    EXPECT_EQ(a->color, pan->colorLetterSelect);
    Release();
    EXPECT_EQ(a->color, eng::Color::Black());
}

TEST_F(WheelTest, CheatSolvesTheNextAnswerOnceAtATime) {
    // The tutorial picks the first answer whose cells are not all shown: "cat" here.
    ConfigController::CurrentLevel(5);
    auto* region = eng::Node::Create("WordRegion", canvas)->AddComponent<WordRegion>();
    region->answer = {"act", "cat"};
    for (int line : {0, 1}) {
        auto* cell = eng::Node::Create("Cell", region->node())->AddComponent<Cell>();
        cell->indexLineWord = {line};
        cell->isShown = line == 0;
        region->listCell.push_back(eng::HandleOf(cell));
    }
    eng::Node::Create("Guide")->AddComponent<GuideControllerKV>();
    // References, so the checks below see what the later clicks add.
    const auto& solved = standIn.cheats;
    const int& completeChecks = standIn.completeChecks;
    LoadWord("atc");
    pan->OnCheatClick();
    pan->OnCheatClick();
    EXPECT_EQ(solved, std::vector<std::string>{"CAT"}) << "one cheat runs at a time";
    // Lets the first cheat run to its end. After that a running cheat can no longer be what stops
    // the third click, only the closed input.
    Seconds(0.6f);
    EXPECT_EQ(completeChecks, 1);
    drawer->isTouch = false;
    pan->OnCheatClick();
    EXPECT_EQ(solved.size(), 1u) << "input closed";
}

TEST_F(WheelTest, AutoPlayDrivesTheDragWithItsSimulatedFinger) {
    LoadWord("atc");
    // The simulated finger is given letter positions directly, not screen points as in the other
    // tests.
    auto at = [&](char letter) { return pan->letterPositions[size_t(PlaceOf(letter))]; };
    // Press and move are both on, so the first frame picks up the letter under the finger and the
    // next one adds the letter it has moved to.
    drawer->isDownAuto = drawer->isMoveAuto = true;
    auto* bot = eng::Node::Create("AutoPlay")->AddComponent<AutoPlayController>();
    bot->touchPoint = at('c');
    Frames();
    bot->touchPoint = at('a');
    Frames();
    drawer->isMoveAuto = false;
    drawer->isUpAuto = true;
    Frames();
    EXPECT_EQ(standIn.handed, std::vector<std::string>{"CA"});
    EXPECT_FALSE(drawer->isUpAuto) << "the simulated release is consumed";
}

TEST_F(WheelTest, TheFirstLevelOverlayStepsAsideWhileTheFingerIsDown) {
    auto* overlay = eng::Node::Create("GuideOverlay")->AddComponent<eng::CanvasGroup>();
    main->guideLevelOneOverlay = eng::HandleOf(overlay);
    LoadWord("atc");
    DragOver("ca");
    // The finger wobbles by 0 to 2 units and stays on A, so the many moves select nothing new. A
    // fade restarted by each of them would not reach 0.
    for (int i = 0; i < 40; ++i) MoveTo(ScreenOfPlace(PlaceOf('a')) + eng::Vec2{float(i % 3), 0});
    EXPECT_FLOAT_EQ(overlay->alpha, 0.f) << "faded once, not held up by every frame of the drag";
    Release();
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(overlay->alpha, 1.f);

    // Past the first level the same press leaves the overlay fully visible.
    config->levelMaxReached = 1;
    DragOver("c");
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(overlay->alpha, 1.f) << "only on the very first level";
    Release();
}

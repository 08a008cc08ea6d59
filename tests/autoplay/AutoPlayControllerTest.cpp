// The QA bot on the gameplay scene: what it swipes, when it waits, when it stops.
#include <fstream>

#include "autoplay/AutoPlayFixture.h"
#include "engine/Files.h"
#include "foundation/DialogController.h"
#include "level/WinVeskoDialog.h"
#include "platform/gallery/DeviceGallery.h"

namespace {
// A spot of the gameplay screen with nothing to tap on it.
constexpr float kIdleX = 40, kIdleY = 700;
}  // namespace

// Checks how the bot turns answers into swipes and how it behaves on the real gameplay scene. The
// first test calls the letter matching directly on a bare node; the scene tests let the bot play
// frame by frame and watch the words found, the win flag and the LineDrawer switches. Waits are
// counted in game time, so a limit of 10 means ten simulated seconds. The last test covers the
// gallery that stores pictures.
TEST(AutoPlayWheel, ASwipeUsesEachWheelLetterOnceAndSkipsWhatTheWheelCannotSpell) {
    testkit::ResetWorld();
    auto* bot = eng::Node::Create("Bot")->AddComponent<AutoPlayController>();
    bot->letter = {"T", "A", "T", "E"};
    bot->posletter = {{0, 1, 0}, {1, 0, 0}, {0, -1, 0}, {-1, 0, 0}};
    // Case is ignored and a used position is not taken twice: the first T takes entry 0, A entry
    // 1, and the second T entry 2.
    EXPECT_EQ(bot->GetListPosWord("tat"), (std::vector<eng::Vec3>{{0, 1, 0}, {1, 0, 0}, {0, -1, 0}}));
    EXPECT_EQ(bot->GetListPosWord("TTT").size(), 2u) << "a third T has no wheel letter left";

    struct Case {
        std::vector<std::string> letters;
        const char* word;
        bool spells;
    };
    // Letters may be left over, as with EAT on T, A, T, E, but none may be used twice, so TAT
    // fails with a single T. An empty word is refused.
    const Case cases[] = {
        {{"A", "T", "C"}, "cat", true},    {{"A", "T", "C"}, "CATS", false}, {{"A", "T", "C"}, "TAT", false},
        {{"T", "A", "T", "E"}, "TATE", true}, {{"T", "A", "T", "E"}, "EAT", true}, {{"A", "T", "C"}, "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(AutoPlayController::CheckAnswerSwipe(c.letters, c.word), c.spells) << c.word;

    std::vector<std::string> answers{"CAT", "ACT", "TAC", "AT"};
    auto shuffled = AutoPlayController::RandomAnswerSwipe(answers);
    // The order is random, so both lists are sorted first; equality then shows that no answer was
    // lost or doubled.
    std::sort(shuffled.begin(), shuffled.end());
    std::sort(answers.begin(), answers.end());
    EXPECT_EQ(shuffled, answers);
    eng::Engine::Reset();
}

TEST_F(AutoPlayScene, PlaysTheLevelThroughTheDragInputAndLeavesAPictureOfTheWin) {
    int saved = 0;
    // Stands in for the real capture and writes a file, because the check below looks for the
    // picture on disk.
    eng::ScreenCapture::Install([&](const std::string& path) {
        ++saved;
        std::ofstream(path) << "png";
    });
    ASSERT_TRUE(StepUntil([&] { return Won(); }, 10)) << "words found: " << WordsFound();
    EXPECT_EQ(WordsFound(), 2u);
    ASSERT_TRUE(StepUntil([&] { return saved > 0; }, 2));
    // The data folder is new for this test, so numbering starts at 1.
    EXPECT_TRUE(std::filesystem::exists(dir / "gallery" / "GalleryTest" / "My img 1.png"));
    // The end-of-level dialog moves straight on: the next level comes up on a new scene.
    eng::Handle<MainController> first = eng::HandleOf(Main());
    // The handle going empty proves the old controller is gone, so Main() is the one of the next
    // scene.
    ASSERT_TRUE(StepUntil([&] { return !first && Main() && Main()->currentPlayingLevel() == 2; }, 5));
}

TEST_F(AutoPlayScene, TwoRealPressesWithinASecondHandTheLevelBack) {
    struct Case {
        float secondPressAfter;  // < 0: one press only
        bool botPlaysOn;
    };
    // One press changes nothing, two presses 0.5 s apart stop the bot, and two presses 1.5 s apart
    // count as separate ones.
    const Case cases[] = {{-1, true}, {0.5f, false}, {1.5f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondPressAfter);
        // Each case needs a scene of its own. The test framework has already run SetUp once, and
        // running it again starts over from an empty world.
        SetUp();
        ASSERT_TRUE(StepUntil([&] { return Swiping(); }, 5));
        Tap(kIdleX, kIdleY);
        if (c.secondPressAfter >= 0) {
            // The condition is never true, so this simply lets the time pass: 0.5 s is about 30
            // frames.
            StepUntil([] { return false; }, c.secondPressAfter);
            Tap(kIdleX, kIdleY);
        }
        EXPECT_EQ(LineDrawer::instance->isAutoPlay, c.botPlaysOn);
        size_t found = WordsFound();
        // After a hand-back this runs for the full eight seconds, long enough to show that no
        // further word is found.
        bool won = StepUntil([&] { return Won(); }, 8);
        EXPECT_EQ(won, c.botPlaysOn);
        if (!c.botPlaysOn) {
            EXPECT_EQ(WordsFound(), found) << "no swipe after the hand-back";
        }
        // The framework calls TearDown once more after the last case; that is harmless because
        // RemoveDir returns when the folder name is already empty.
        TearDown();
    }
}

TEST_F(AutoPlayScene, WithADialogOpenWhenTheWheelIsReadyTheFirstSwipeWaitsForItToClose) {
    DialogController::instance->ShowDialog(DialogType::Setting);
    ASSERT_TRUE(DialogController::instance->IsDialogShowing());
    ASSERT_TRUE(StepUntil([] { return !AutoPlayController::instance->answerSwipe.empty(); }, 5)) << "the wheel was read";
    // Three seconds with the wheel read but the dialog open: it is the dialog that holds the bot
    // back.
    StepUntil([] { return false; }, 3);
    EXPECT_EQ(WordsFound(), 0u);
    EXPECT_FALSE(LineDrawer::instance->isMoveAuto);
    DialogController::instance->CloseCurrentDialog();
    EXPECT_TRUE(StepUntil([&] { return Won(); }, 10));
}

TEST_F(AutoPlayScene, TheEndOfLevelDialogStopsTheSwipesEvenWithAnswersLeft) {
    // Stops after one of the two answers, so the bot still has one it could swipe.
    ASSERT_TRUE(StepUntil([&] { return WordsFound() == 1; }, 8));
    eng::Node* win = Main()->winDialog->node();
    win->SetActive(true);
    Frames(30);
    win->SetActive(false);
    // Input is allowed again, so a locked wheel cannot be the reason that the bot stays still.
    LineDrawer::instance->isTouch = true;
    StepUntil([] { return false; }, 5);
    EXPECT_EQ(WordsFound(), 1u);
    EXPECT_FALSE(Won());
}

TEST_F(AutoPlayScene, ALevelNotWonInAMinuteIsLoadedAgain) {
    eng::Handle<MainController> first = eng::HandleOf(Main());
    bool reloaded = StepUntil([&] {
        // Runs before each frame, so the lock also holds if something opens it. The instance is
        // checked because it can be missing while scenes change.
        if (LineDrawer::instance) LineDrawer::instance->isTouch = false;  // nothing can be swiped
        return !first && Main();
    }, AutoPlayController::RELOAD_SECONDS + 3);
    EXPECT_TRUE(reloaded);
    // The level was not won, so the reload must bring back level 1, not level 2.
    EXPECT_EQ(Main()->currentPlayingLevel(), 1);
}

TEST_F(AutoPlayScene, WithTheSwitchOffTheBotLeavesTheWheelToThePlayer) {
    autoPlay = false;
    // The first SetUp already ran with the switch on; the field is read during SetUp, so the scene
    // has to be built again.
    SetUp();
    StepUntil([] { return false; }, 4);
    EXPECT_FALSE(LineDrawer::instance->isAutoPlay);
    EXPECT_EQ(WordsFound(), 0u);
    EXPECT_FALSE(AutoPlayController::instance->pointTouchAuto->activeSelf());
}

TEST(DeviceGallery, NumbersThePicturesOfAnAlbumAndDeniesWithoutAScreen) {
    testkit::ResetWorld();
    auto dir = testkit::FreshDataDir("wv_gallery");
    using plat::DeviceGallery::Permission;
    // No capture is installed yet, so the save is denied. It uses up no number either: the first
    // granted picture is still 1.
    EXPECT_EQ(plat::DeviceGallery::SaveScreenshot("GalleryTest", "My img {0}.png"), Permission::Denied);
    eng::ScreenCapture::Install([](const std::string& path) { std::ofstream(path) << "png"; });
    std::string first, second;
    EXPECT_EQ(plat::DeviceGallery::SaveScreenshot("GalleryTest", "My img {0}.png", &first), Permission::Granted);
    EXPECT_EQ(plat::DeviceGallery::SaveScreenshot("GalleryTest", "My img {0}.png", &second), Permission::Granted);
    EXPECT_EQ(first, (dir / "gallery" / "GalleryTest" / "My img 1.png").string());
    EXPECT_EQ(second, (dir / "gallery" / "GalleryTest" / "My img 2.png").string());
    // This test has no fixture to clear the capture hook, so it does it here.
    eng::ScreenCapture::Reset();
    std::filesystem::remove_all(dir);
}

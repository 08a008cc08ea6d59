/*
 * Steps the MonoUtils routines frame by frame and checks the values they apply and the moment they
 * call back. Without a delay, a routine takes its first step inside the call, using the current
 * frame's time, then goes on a step per frame to its end value and calls back. A lost target still
 * leads to the callback, whereas cancelling a tween or destroying the component drops it. Two
 * further cases cover writing a custom background, where success is reported later and a missing
 * texture at once.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/MainThread.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/FileManager.h"
#include "foundation/MyLog.h"
#include "tests/foundation2/Fixture.h"

class TweenRoutines : public World {
protected:
    void SetUp() override {
        World::SetUp();
        Frame(.25f);  // routines started outside a frame read this frame's time
    }
};

TEST_F(TweenRoutines, ValueTweenEndsOnTheEndValueTwiceThenCallsBack) {
    std::vector<float> seen;
    int done = 0;
    utils->ValueToByTime([&](float v) { seen.push_back(v); }, 0, 100, 1, [&] {
        EXPECT_EQ(seen.size(), 5u);
        ++done;
    });
    EXPECT_EQ(seen, (std::vector<float>{25}));  // first value in the frame of the call
    for (int i = 0; i < 5; ++i) Frame(.25f);
    // Quarter steps reach 100 on the fourth value. The end is then applied once more, so the
    // callback sees five values.
    EXPECT_EQ(seen, (std::vector<float>{25, 50, 75, 100, 100}));
    EXPECT_EQ(done, 1);
}

TEST_F(TweenRoutines, ZeroTimeAppliesTheEndAtOnceAndFinishesAFrameLater) {
    std::vector<float> seen;
    bool done = false;
    utils->ValueToByTime([&](float v) { seen.push_back(v); }, 3, 9, 0, [&] { done = true; });
    // With no duration the end value is applied in the call, but the callback still waits for a
    // frame, so a caller can't count on it having run.
    EXPECT_EQ(seen, (std::vector<float>{9}));
    EXPECT_FALSE(done);
    Frame(.25f);
    EXPECT_TRUE(done);
}

TEST_F(TweenRoutines, StoppedGameTimeHoldsTheTween) {
    std::vector<float> seen;
    eng::Time::timeScale = 0;
    // Makes the current frame's delta zero as well; otherwise the first step would still move by
    // the .25 s of SetUp's frame.
    Frame(.25f);
    utils->ValueToByTime([&](float v) { seen.push_back(v); }, 0, 1, 1);
    for (int i = 0; i < 4; ++i) Frame(.25f);
    EXPECT_EQ(seen, std::vector<float>(5, 0.f));
    // The time scale is static, so it is put back for the tests that follow.
    eng::Time::timeScale = 1;
}

TEST_F(TweenRoutines, CancellingRegisteredTweensStopsThemWithoutCallbacks) {
    eng::Node* bar = eng::Node::Create("Bar");
    eng::Node* other = eng::Node::Create("Other");
    int values = 0, done = 0, otherDone = 0;
    // The last argument is the node the tween is registered under. Two tweens may share one, and
    // cancelling that node stops both.
    utils->ValueToByTime([&](float) { ++values; }, 0, 1, 1, [&] { ++done; }, bar);
    utils->ValueToByTime([&](float) { ++values; }, 0, 1, 1, [&] { ++done; }, bar);
    utils->ValueToByTime([](float) {}, 0, 1, .5f, [&] { ++otherDone; }, other);
    EXPECT_EQ(utils->RegisteredValueTweens(bar), 2u);
    utils->CancelValueToByTime(bar);
    EXPECT_EQ(utils->RegisteredValueTweens(bar), 0u);
    Seconds(1);
    EXPECT_EQ(values, 2);  // only the first steps
    EXPECT_EQ(done, 0);
    EXPECT_EQ(otherDone, 1);
    // Finished tweens stay registered until cancelled; cancelling an unknown node is harmless.
    EXPECT_EQ(utils->RegisteredValueTweens(other), 1u);
    utils->CancelValueToByTime(eng::Node::Create("Unknown"));
    utils->CancelValueToByTime(nullptr);
}

TEST_F(TweenRoutines, CountingLabelShowsTruncatedValuesAndEndsOnTheEnd) {
    eng::Node* n = eng::Node::Create("Label");
    auto* label = n->AddComponent<eng::Text>();
    std::vector<std::string> shown;
    bool done = false;
    // The call itself uses .25 s and shows 7.5; the .3 s frames bring the total to .55, .85 and
    // 1.15 s, the last held at the end value. Decimals are cut off, not rounded.
    utils->ChangeText(label, 10, 0, 1, 0, [&] { done = true; });
    shown.push_back(label->text);
    for (int i = 0; i < 3; ++i) {
        Frame(.3f);
        shown.push_back(label->text);
    }
    // The label already shows 0 by now; this frame leaves room for the callback.
    Frame(.3f);
    EXPECT_EQ(shown, (std::vector<std::string>{"7", "4", "1", "0"}));  // 7.5, 4.5, 1.5, 0
    EXPECT_EQ(label->text, "0");
    EXPECT_TRUE(done);
}

TEST_F(TweenRoutines, CountingLabelWaitsForItsDelayAndSurvivesALostLabel) {
    eng::Node* n = eng::Node::Create("Label");
    auto* label = n->AddComponent<eng::Text>();
    label->text = "x";
    bool done = false;
    utils->ChangeText(label, 0, 5, .5f, 1.f, [&] { done = true; });
    Seconds(.9f);
    EXPECT_EQ(label->text, "x");
    Seconds(.2f);
    EXPECT_NE(label->text, "x");
    n->Destroy();
    Seconds(1);
    EXPECT_TRUE(done);
}

TEST_F(TweenRoutines, ScaleOfAGoneObjectCallsBackAtOnce) {
    eng::Node* n = eng::Node::Create("Gone");
    n->Destroy();
    bool done = false;
    utils->ScaleByTime(n, {2, 2, 2}, 1, [&] { done = true; });
    // No frame has passed: with nothing to scale, the call finishes on the spot.
    EXPECT_TRUE(done);
}

TEST_F(TweenRoutines, ScaleMoveAndFadeLandExactlyAndSkipGoneTargets) {
    eng::Node* n = eng::Node::Create("Box");
    auto* group = n->AddComponent<eng::CanvasGroup>();
    int done = 0;
    utils->ScaleByTime(n, {2, 3, 1}, 1, [&] { ++done; });
    utils->MoveByTime(n, {4, -2, 0}, .7f, [&] { ++done; });
    utils->FadeCanvasGroup(group, 1, 0, .6f, [&] { ++done; });
    Seconds(1.5f);
    EXPECT_EQ(done, 3);
    EXPECT_EQ(n->localScale, eng::Vec3(2, 3, 1));
    EXPECT_NEAR(n->position().x, 4, 1e-4f);
    EXPECT_NEAR(n->position().y, -2, 1e-4f);
    EXPECT_FLOAT_EQ(group->alpha, 0);

    eng::Node* m = eng::Node::Create("Dies");
    utils->MoveByTime(m, {9, 9, 0}, 1, [&] { ++done; });
    m->Destroy();
    Seconds(1.5f);
    // The mover was destroyed before it arrived, yet its callback brings the count from 3 to 4.
    EXPECT_EQ(done, 4);
}

TEST_F(TweenRoutines, TwoLegMoveReachesTheBendAtHalfTime) {
    eng::Node* n = eng::Node::Create("Flyer");
    bool done = false;
    utils->MoveByPathAndTime(n, {4, 0, 0}, 2, [&] { done = true; });
    // The call covers .25 s and these frames .75 s, which makes one leg of the 2 s path. The bend
    // lies at the midpoint x of 2, pushed 1.3 down.
    for (int i = 0; i < 3; ++i) Frame(.25f);  // leg 1 done after 1 s
    EXPECT_NEAR(n->position().x, 2, 1e-4f);
    EXPECT_NEAR(n->position().y, -1.3f, 1e-4f);
    // Another second finishes the second leg, yet the callback takes one more frame.
    for (int i = 0; i < 4; ++i) Frame(.25f);
    EXPECT_NEAR(n->position().x, 4, 1e-4f);
    EXPECT_FALSE(done);
    Frame(.25f);
    EXPECT_TRUE(done);
    EXPECT_EQ(n->position(), eng::Vec3(4, 0, 0));
}

TEST_F(TweenRoutines, RotationTurnsAboutZAndFillFollows) {
    eng::Node* n = eng::Node::Create("Wheel");
    auto* img = n->AddComponent<eng::Image>();
    bool turned = false, filled = false;
    utils->RotateLocal(n, 0, 360, 1, [&] { turned = true; });
    utils->ChangingFillAmount(img, 0, .8f, 1, [&] { filled = true; });
    // A quarter of a one-second turn, 360 * .25 = 90, is applied in the call.
    EXPECT_FLOAT_EQ(n->localRotation, 90);
    Seconds(1.2f);
    EXPECT_TRUE(turned && filled);
    EXPECT_FLOAT_EQ(n->localRotation, 360);
    EXPECT_FLOAT_EQ(img->fillAmount, .8f);
}

TEST_F(TweenRoutines, RoutinesEndWithTheComponent) {
    int values = 0;
    bool done = false;
    utils->ValueToByTime([&](float) { ++values; }, 0, 1, 1, [&] { done = true; });
    utilsNode->Destroy();
    Seconds(2);
    // The one value is the step made in the call. Destroying the component stops the rest, drops
    // the callback and clears the static instance.
    EXPECT_EQ(values, 1);
    EXPECT_FALSE(done);
    EXPECT_EQ(MonoUtils::instance, nullptr);
}

TEST_F(TweenRoutines, CustomBackgroundIsWrittenAsPng) {
    eng::SpriteImage img;
    img.width = 3;
    img.height = 2;
    // Four bytes a pixel, so 3 x 2 pixels take 24.
    img.rgba.assign(3 * 2 * 4, 200);
    bool ok = false, called = false;
    std::string msg = "?";
    utils->WriteCustomBackground(&img, [&](bool success, const std::string& m) {
        called = true;
        ok = success;
        msg = m;
    });
    // The write runs as a background task, so waiting for tasks alternates with running frames
    // until the callback arrives. The limit of 200 rounds keeps a lost callback from hanging the
    // test.
    for (int i = 0; i < 200 && !called; ++i) {
        eng::MainThread::WaitForTasks();
        Frames(1);
    }
    ASSERT_TRUE(called);
    EXPECT_TRUE(ok) << msg;
    EXPECT_EQ(msg, "");
    std::string path = MonoUtils::CustomBackgroundPath();
    EXPECT_EQ(std::filesystem::path(path).filename(), "BG_Custom.png");
    // Reading the file back shows that it holds a decodable PNG with the same size and first byte.
    auto id = eng::SpriteRegistry::Default().LoadPng(path, "bg_custom_test");
    auto* info = eng::SpriteRegistry::Default().Info(id);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->image.width, 3);
    EXPECT_EQ(info->image.height, 2);
    EXPECT_EQ(info->image.rgba[0], 200);
}

TEST_F(TweenRoutines, NoTextureReportsFailureAndTouchesNoFile) {
    std::string path = MonoUtils::CustomBackgroundPath();
    // Puts known content in place first, so that a failed call which emptied or replaced the file
    // would be noticed.
    auto task = FileManager::WriteFile(path, "old");
    for (int i = 0; i < 200 && !task->done; ++i) {
        eng::MainThread::WaitForTasks();
        Frames(1);
    }
    MyLog::EnableLog(true);
    eng::LogCapture capture;
    bool ok = true;
    std::string msg;
    utils->WriteCustomBackground(nullptr, [&](bool success, const std::string& m) {
        ok = success;
        msg = m;
    });
    MyLog::EnableLog(false);
    // Checked without running a frame: a missing texture is reported in the call itself.
    EXPECT_FALSE(ok);
    EXPECT_EQ(msg, "Texture is null");
    EXPECT_TRUE(capture.Contains("Texture is null!"));
    std::ifstream in(path, std::ios::binary);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "old");
}

TEST_F(TweenRoutines, TargetsDestroyedMidwayAreLeftAlone) {
    eng::Node* n = eng::Node::Create("Doomed");
    auto* img = n->AddComponent<eng::Image>();
    int done = 0;
    utils->MoveByPathAndTime(n, {4, 0, 0}, 1, [&] { ++done; });
    utils->RotateLocal(n, 0, 90, 1, [&] { ++done; });
    utils->ChangingFillAmount(img, 0, 1, 1, [&] { ++done; });
    Frames(2);
    // The three routines lose their target early and must still call back, or a caller waiting on
    // them would be stuck.
    n->Destroy();
    Seconds(1.5f);
    EXPECT_EQ(done, 3);
}

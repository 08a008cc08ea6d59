/*
 * Exercises the TweenControl presets and the bookkeeping that lets callers stop them. A preset
 * starts a tween and lists it under its node; GetTweener returns those entries, while delayed
 * calls go to the separate GetTween list. The kill and pause calls find their tweens by node, so a
 * case starts something, lets time pass and then checks the node, its list or both.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "foundation/TweenControl.h"
#include "tests/foundation2/Fixture.h"

class Presets : public World {
protected:
    void SetUp() override {
        World::SetUp();
        tc = TweenControl::GetInstance();
        tc->ClearDic();
    }
    TweenControl* tc = nullptr;
};

TEST_F(Presets, OneInstanceThatSurvivesSceneChanges) {
    EXPECT_EQ(TweenControl::GetInstance(), tc);
    EXPECT_EQ(tc->node()->name, "Tween Control");
    EXPECT_TRUE(tc->node()->persistent());
    eng::SceneManager::Register(3, "Other", [] {});
    eng::SceneManager::LoadSceneNow(3);
    EXPECT_EQ(TweenControl::GetInstance(), tc);
}

TEST_F(Presets, ScaleFromZeroActivatesAndWaitsForItsDelay) {
    eng::Node* n = eng::Node::Create("Panel");
    n->SetActive(false);
    bool done = false;
    tc->ScaleFromZero(n, .3f, [&] { done = true; }, EaseType::OutBack, .5f);
    EXPECT_TRUE(n->activeSelf());
    // The delay is .5 s and the growth .3 s. At .45 s the scale is already zero, so the start
    // value is applied before the delay ends; the next check, at .95 s, is past the end.
    Seconds(.45f);
    EXPECT_EQ(n->localScale, eng::Vec3(0, 0, 0));
    Seconds(.5f);
    EXPECT_TRUE(done);
    EXPECT_EQ(n->localScale, eng::Vec3(1, 1, 1));
    tc->ScaleFromOne(n, .2f);
    Seconds(.3f);
    // Shrinking to zero does not switch the node off; a caller that wants it inactive has to do
    // that itself.
    EXPECT_TRUE(n->activeSelf());
    EXPECT_EQ(n->localScale, eng::Vec3(0, 0, 0));
}

TEST_F(Presets, KillTweenerStopsTheSlideWhereItIsWithoutItsCallback) {
    eng::Node* block = eng::Node::Create("Block");
    bool oldDone = false;
    tc->KillTweener(block);  // never used: nothing
    tc->MoveRectX(block, 100, 1, [&] { oldDone = true; });
    Seconds(.5f);
    float x = block->anchoredPosition.x;
    EXPECT_GT(x, 0);
    tc->KillTweener(block);
    EXPECT_TRUE(tc->GetTweener(block).empty());
    tc->MoveRectX(block, 0, 1);
    Frames(1);
    EXPECT_LE(block->anchoredPosition.x, x);  // the new slide starts where the old one stopped
    // Runs past the first slide's full second, so its callback would have fired by now had the
    // slide survived.
    Seconds(1.2f);
    EXPECT_FALSE(oldDone);
    EXPECT_FLOAT_EQ(block->anchoredPosition.x, 0);
}

TEST_F(Presets, KillTweenerWithCompleteRunsPendingCallbacksFirst) {
    eng::Node* block = eng::Node::Create("Block");
    int done = 0;
    tc->MoveRectX(block, 50, 1, [&] { ++done; });
    tc->Scale(block, {2, 2, 2}, 1, [&] { ++done; });
    tc->KillTweener(block, true);
    // No frame has passed: the kill itself moves both tweens to their end and runs their
    // callbacks.
    EXPECT_EQ(done, 2);
    EXPECT_FLOAT_EQ(block->anchoredPosition.x, 50);
}

TEST_F(Presets, FadesAreForgottenButKeepRunning) {
    eng::Node* n = eng::Node::Create("Img");
    auto* img = n->AddComponent<eng::Image>();
    tc->FadeAnfa(img, 0, .2f);
    // Leaves the fade running, so alpha still reaches 0; stopping a fade takes KillFadeAnfa.
    tc->KillTweener(n);
    Seconds(.3f);
    EXPECT_FLOAT_EQ(img->color.a, 0);
}

TEST_F(Presets, ListsGrowUntilClearedAndRotationsKeepOrSkipTurns) {
    eng::Node* n = eng::Node::Create("Spinner");
    tc->LocalRotate(n, {0, 0, 720}, .5f);
    tc->Scale(n, {1, 1, 1}, .1f);
    EXPECT_EQ(tc->GetTweener(n).size(), 2u);
    Seconds(.25f);
    EXPECT_GT(n->localRotation, 300);  // on its way round twice
    Seconds(.4f);
    EXPECT_FLOAT_EQ(n->localRotation, 720);
    eng::Node* m = eng::Node::Create("Still");
    tc->LocalRotateFast(m, {0, 0, 720}, .5f);
    Seconds(.25f);
    // 720 degrees is the same heading as 0, so the fast variant has nothing to turn and rests even
    // midway.
    EXPECT_NEAR(std::fmod(m->localRotation, 360.f), 0, 1e-3f);
    tc->DelayCall(n, 1, [] {});
    // The delayed call is counted apart from the rotation and the scale above, which sit in the
    // other list.
    EXPECT_EQ(tc->GetTween(n).size(), 1u);
    tc->KillAll();
    EXPECT_TRUE(tc->GetTweener(n).empty());
    EXPECT_TRUE(tc->GetTween(n).empty());
}

TEST(EaseNames, MapToTheirCurves) {
    EXPECT_EQ(TweenControl::ToEase(EaseType::OutBack), eng::Ease::OutBack);
    EXPECT_EQ(TweenControl::ToEase(EaseType::InOutQuad), eng::Ease::InOutQuad);
    EXPECT_EQ(TweenControl::ToEase(EaseType::Ease), eng::Ease::Linear);
}

TEST_F(Presets, ListedFadesCanBeKilledAndPausedTweensResumed) {
    eng::Node* n = eng::Node::Create("Img");
    auto* img = n->AddComponent<eng::Image>();
    tc->FadeAnfa(img, 0, 1);
    Seconds(.2f);
    tc->KillFadeAnfa(n);  // the entry stays, the fade stops where it is
    float a = img->color.a;
    Seconds(.5f);
    EXPECT_FLOAT_EQ(img->color.a, a);
    EXPECT_EQ(tc->GetTweener(n).size(), 1u);

    eng::Node* m = eng::Node::Create("Mover");
    bool done = false;
    tc->MoveRectX(m, 100, .5f);
    tc->PauseTweener(m);
    // Longer than the whole slide, so a position of 0 shows that the pause holds.
    Seconds(.6f);
    EXPECT_FLOAT_EQ(m->anchoredPosition.x, 0);
    // The callback is supplied on resuming and runs when the slide ends.
    tc->PlayTweener(m, [&] { done = true; });
    Seconds(.6f);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(m->anchoredPosition.x, 100);
}

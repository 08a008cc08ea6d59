// Ambient effects and animation widgets: the bird choice and fade, the cloud loop, the frame
// counter, the show effect, the gift light and the slot digit.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/world/ParticleSystem.h"
#include "foundation/MonoUtils.h"
#include "level/MainController.h"
#include "scenes/ScenesFixture.h"
#include "shell/AmbientEffects.h"
#include "shell/AnimWidgets.h"
#include "shell/HomeController.h"

// Builds the effect components on bare nodes and moves engine time with Step or StepFrames, then
// compares positions, colours and flags with the expected moment of each animation. Components
// that read their fields on being enabled are added to an inactive node, filled in, and only then
// switched on. The screen a bird controller believes it is on depends on which controller,
// MainController or HomeController, a test has created beforehand.
class EffectsTest : public ScenesTest {
protected:
    void SetUp() override {
        ScenesTest::SetUp();
        MakeGameManager();
    }
    // A bird controller with three birds of `duration` s and `lifetime` s, made inactive so that
    // a test can set the scene up before it is enabled.
    BirdEffectController* Birds(float duration = 3, float lifetime = 4) {
        eng::Node* n = eng::Node::Create("Birds");
        n->SetActive(false);
        auto* b = n->AddComponent<BirdEffectController>();
        for (int i = 0; i < 3; ++i) {
            auto* ps = eng::Node::Create("Bird" + std::to_string(i), n)->AddComponent<eng::ParticleSystem>();
            // With automatic play off, a playing bird can only have been started by the
            // controller. Without looping each flight has an end, which the wait for the next bird
            // counts from.
            ps->playOnAwake = false;
            ps->looping = false;
            ps->duration = duration;
            ps->startLifetime = lifetime;
            b->birdParticles.push_back(eng::HandleOf(ps));
        }
        return b;
    }
};

TEST_F(EffectsTest, TheFirstLevelAlwaysStartsWithTheFirstBirdOnce) {
    // The level's controller has to exist before the birds are enabled, because the choice of the
    // first bird and its pause is made at that moment.
    eng::Node::Create("MainController")->AddComponent<MainController>();
    ASSERT_EQ(config->GetLevelCurrent(), 0);
    BirdEffectController* b = Birds();
    b->node()->SetActive(true);
    EXPECT_EQ(b->index, 0);
    EXPECT_TRUE(b->firstShow);
    EXPECT_EQ(b->lastPause, 0) << "no pause outside home";
    EXPECT_TRUE(b->birdParticles[0]->isPlaying());
}

TEST_F(EffectsTest, OnHomeTheNextBirdComesAfterAPauseOfFiveToTenSecondsPlusTheBird) {
    eng::Node::Create("Home")->AddComponent<HomeController>();
    BirdEffectController* b = Birds(2);
    b->node()->SetActive(true);
    float pause = b->lastPause;
    EXPECT_GE(pause, 5);
    EXPECT_LE(pause, 10);
    double started = b->timeStart;
    // The pause varies, so the expected time is built from the one drawn. With a pause of 7 s and
    // a 2 s bird, nothing may change up to 8.9 s, and by 9.1 s the next bird must have started.
    Step(pause + 2 - 0.1f);
    EXPECT_EQ(b->timeStart, started);
    Step(0.2f);
    EXPECT_GT(b->timeStart, started);
}

TEST_F(EffectsTest, ABirdFadePutsTheTransparentKeyByTheTimeItHasFlown) {
    BirdEffectController* b = Birds(3, 4);
    b->node()->SetActive(true);
    Step(1);
    b->OffEffect();
    EXPECT_NEAR(b->lastFadeKey, 0.125f, 0.01f);
    // No level or home is set up here, so the flying bird is looked up through the index instead
    // of assumed to be the first.
    auto& fade = b->birdParticles[size_t(b->index)]->colorOverLifetime;
    ASSERT_TRUE(fade);
    EXPECT_FLOAT_EQ(fade(0).a, 1);
    // 0.2 lies past the key, which stands near 0.125 after one second of flight, so the bird must
    // be fully transparent there while still opaque at 0.
    EXPECT_FLOAT_EQ(fade(0.2f).a, 0);
    b->ChangeLayerEffect(true);
    EXPECT_EQ(b->birdParticles[2]->sortingOrder, 10);
    b->ChangeLayerEffect(false);
    EXPECT_EQ(b->birdParticles[2]->sortingOrder, 6);
}

TEST_F(EffectsTest, CloudsCrossOnceFromTheirPlacesThenLoopFromTheOrigin) {
    eng::Node* n = eng::Node::Create("Clouds");
    // The component is added while the node is off, so that it finds all four clouds and the
    // target in place when it is enabled.
    n->SetActive(false);
    auto* c = n->AddComponent<CloudEffect>();
    c->isEffectBackground = false;
    auto cloud = [&](const char* name, float x) {
        eng::Node* k = eng::Node::Create(name, n);
        k->anchoredPosition = {x, 0};
        k->AddComponent<eng::Image>();
        return k->handle();
    };
    c->cloud_1 = cloud("c1", 100);
    c->cloud_2 = cloud("c2", 150);
    // The origin checked below is this cloud's place, the leftmost of the four; the other clouds
    // return to it too, not to where they began.
    c->cloud_3 = cloud("c3", -500);
    c->cloud_4 = cloud("c4", -300);
    c->target = cloud("target", 600);
    n->SetActive(true);
    Step(0.1f);
    EXPECT_EQ(c->origin, (eng::Vec2{-500, 0}));
    Step(200);  // cloud 1 has arrived and starts again from the origin
    // Cloud 1 first travels from 100 to the target at 600 and then reappears at -500. The slack of
    // 10 covers what it has drifted since.
    EXPECT_NEAR(c->cloud_1->anchoredPosition.x, -500, 10);
    c->ChangeColor(eng::Color{1, 0, 0, 1});
    EXPECT_EQ(c->cloud_4->GetComponent<eng::Image>()->color, (eng::Color{1, 0, 0, 1}));
}

TEST_F(EffectsTest, TheFrameCounterFollowsTheDeveloperSwitch) {
    auto* fps = eng::Node::Create("FPS")->AddComponent<FPSAndPing>();
    auto* text = eng::Node::Create("Text")->AddComponent<eng::Text>();
    fps->m_text = eng::HandleOf(text);
    fps->refresh = 0;
    eng::Engine::Instance().StepFrames(2);
    EXPECT_FALSE(text->node()->activeSelf());
    config->IsShowFPS = true;
    eng::Engine::Instance().StepFrames(1);
    EXPECT_TRUE(text->node()->activeSelf());
    EXPECT_EQ(text->text, "60 FPS");
    // Emptied so that the same reading can only come from a new write in the next frame, not from
    // the one before.
    text->text = "";
    eng::Engine::Instance().StepFrames(1);
    EXPECT_EQ(text->text, "60 FPS") << "with refresh 0 every frame updates";
}

TEST_F(EffectsTest, TheShowEffectScalesInAndTellsWhenDone) {
    eng::Node::Create("Mono")->AddComponent<MonoUtils>();
    eng::Node* n = eng::Node::Create("Pop");
    n->SetActive(false);
    auto* e = n->AddComponent<EffectShow>();
    e->typeShow = EffectShow::TypeShow::SCALE;
    e->timeShow = 0.3f;
    int done = 0;
    // Subscribed before the node is switched on, so the event cannot be missed. A counter instead
    // of a flag also catches an event that fires twice.
    e->eventDone.Subscribe([&] { ++done; });
    n->SetActive(true);
    EXPECT_EQ(n->localScale.x, 0);
    Step(0.4f);
    EXPECT_FLOAT_EQ(n->localScale.x, 1);
    EXPECT_EQ(done, 1);
}

TEST_F(EffectsTest, TheGiftLightFadesOutPausesFadesInAndSwitchesOff) {
    eng::Node* n = eng::Node::Create("Light");
    auto* img = n->AddComponent<eng::Image>();
    auto* l = n->AddComponent<LightEffectGift>();
    // The stages are sampled just after their edges: faded out at 0.52 s, still dark at 0.72 s,
    // finished by 1.32 s. Alpha is back at 1 once the node is off, so the next showing does not
    // begin invisible.
    Step(0.52f);
    EXPECT_LT(img->color.a, 0.05f);
    EXPECT_NE(n->localRotation, 0);
    Step(0.2f);
    EXPECT_LT(img->color.a, 0.05f) << "the pause";
    Step(0.6f);
    EXPECT_FALSE(n->activeSelf());
    EXPECT_FALSE(l->key);
    EXPECT_FLOAT_EQ(img->color.a, 1);
}

TEST_F(EffectsTest, TheSlotDigitStopsOnTheFirstTopPassThatShowsTheResult) {
    // Stands in for the running animation by calling CheckTop once for each pass of the top. The
    // digit stops by disabling its animator, which ends the loop; the limit of 20 keeps a digit
    // that never stops from hanging the test.
    auto passesToStop = [&](int result) {
        eng::Node* n = eng::Node::Create("Digit");
        auto* anim = n->AddComponent<eng::Animator>();
        auto* d = n->AddComponent<SpinNumber>();
        d->line0 = eng::Node::Create("L0", n)->handle();
        d->line1 = eng::Node::Create("L1", n)->handle();
        eng::Engine::Instance().StepFrames(1);
        d->result = result;
        // Stop is requested before the spin starts, so the first pass that matches the result
        // already ends it.
        d->stop = true;
        d->Spin();
        int passes = 0;
        while (anim->enabled() && passes < 20) {
            d->CheckTop();
            ++passes;
        }
        return std::make_pair(passes, d);
    };
    // The strip shows 7 on its first pass, so a result of 7 stops at once, while 3 needs 7, 8, 9,
    // 0, 1, 2 and then 3.
    EXPECT_EQ(passesToStop(7).first, 1);
    auto [passes, d] = passesToStop(3);
    EXPECT_EQ(passes, 7) << "7, 8, 9, 0, 1, 2 pass first";
    // Each digit is 90 units high: 3 puts the line at -270, and 5 below at -450. The stop hides
    // the second line, and SetResult shows it again.
    EXPECT_EQ(d->line0->anchoredPosition.y, -270);
    EXPECT_FALSE(d->line1->activeSelf());
    d->SetResult(5);
    EXPECT_EQ(d->line0->anchoredPosition.y, -450);
    EXPECT_EQ(d->line1->anchoredPosition.y, 0);
    EXPECT_TRUE(d->line1->activeSelf());
    d->SetResult(12);
    EXPECT_EQ(d->line0->anchoredPosition.y, -450) << "anything but 0 to 9 changes nothing";
}

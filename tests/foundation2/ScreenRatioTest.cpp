/*
 * Checks the components that lay out a screen by its size class. ResolutionFixed3D classifies the
 * screen when it is added, and the placed components read that class when their node is activated,
 * so the size comes first, the holder next and the placed component last. With ScreenResizeWatch
 * added, a later size change raises an event and reloads the scene. The text follower is checked
 * here too, independently of the screen.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"
#include "foundation/ResolutionFixed3D.h"
#include "foundation/ScreenRatio.h"
#include "tests/foundation2/Fixture.h"

class ScreenRatio : public World {
protected:
    void TearDown() override {
        // The size is static state, so leaving it changed would leak into whatever test runs next.
        eng::Screen::SetSize(720, 1280);
        World::TearDown();
    }
    // A screen class holder for a screen of w x h, with a main canvas.
    ResolutionFixed3D* Screen(int w, int h) {
        // Must precede AddComponent, because the class is worked out from the size current at that
        // point.
        eng::Screen::SetSize(w, h);
        eng::Node* n = eng::Node::Create("Resolution");
        auto* res = n->AddComponent<ResolutionFixed3D>();
        eng::Node* canvas = eng::Node::Create("Canvas");
        canvas->AddComponent<eng::Canvas>();
        canvas->AddComponent<eng::CanvasScaler>();
        res->canvas = canvas->handle();
        return res;
    }
    template <class T>
    T* Place(std::function<void(T&)> set) {
        eng::Node* n = eng::Node::Create("Placed");
        // An inactive node holds back the component's start-up until set has filled its fields.
        n->SetActive(false);
        T* t = n->AddComponent<T>();
        set(*t);
        n->SetActive(true);  // created: reads the class now
        return t;
    }
};

TEST_F(ScreenRatio, PerSizePositionOn720x1650WinsAndLeavesTheScale) {
    auto* res = Screen(720, 1650);
    ASSERT_EQ(res->currRatio, ResolutionFixed3D::Ratio::RatioOthers);
    auto* p = Place<PosBySCreen>([](PosBySCreen& c) {
        c.hasDetailAND = true;
        c.isChange720x1650 = true;
        c.pos720x1650 = {5, 6};
        c.otherPos = {1, 1};
        c.isChangeOtherScale = true;
        c.otherScale = {2, 2};
    });
    // At this size the per-size position beats otherPos, and the enabled otherScale is not applied
    // either.
    EXPECT_EQ(p->node()->anchoredPosition, eng::Vec2(5, 6));
    EXPECT_EQ(p->node()->localScale, eng::Vec3(1, 1, 1));
}

TEST_F(ScreenRatio, OtherPositionOverridesAPerSizeOneUnlessSwitchedOff) {
    Screen(720, 1600);
    auto set = [](bool otherPos) {
        return [otherPos](PosBySCreen& c) {
            c.hasDetailAND = true;
            c.isChange720x1600 = true;
            c.pos720x1600 = {7, 7};
            c.isChangeOtherPos = otherPos;
            c.otherPos = {1, 2};
        };
    };
    // At 1600 high the order is reversed: with both switched on, {1,2} replaces {7,7}.
    EXPECT_EQ(Place<PosBySCreen>(set(true))->node()->anchoredPosition, eng::Vec2(1, 2));
    EXPECT_EQ(Place<PosBySCreen>(set(false))->node()->anchoredPosition, eng::Vec2(7, 7));
}

TEST_F(ScreenRatio, NothingMovesWithoutTheScreenClassHolder) {
    // The three positions are equal and non-zero, so whichever one was picked would show as a
    // move.
    auto* p = Place<PosBySCreen>([](PosBySCreen& c) { c.normalPos = c.otherPos = c.ipXPos = {3, 3}; });
    EXPECT_EQ(p->node()->anchoredPosition, eng::Vec2(0, 0));
}

TEST_F(ScreenRatio, SizesAndGameplayLayoutFollowTheClass) {
    Screen(768, 1024);  // 3:4
    auto* s = Place<SizeByScreen>([](SizeByScreen& c) {
        c.normalSize = {100, 50};
        c.otherSize = {1, 1};
    });
    EXPECT_EQ(s->node()->size(), eng::Vec2(100, 50));
    eng::Node* grid = eng::Node::Create("Grid");
    auto* ctl = Place<ScreenControl>([&](ScreenControl& c) {
        c.node()->AddComponent<eng::CanvasScaler>();
        c.gridAnswer = grid->handle();
    });
    EXPECT_EQ(ctl->node()->GetComponent<eng::CanvasScaler>()->matchWidthOrHeight, 1.f);
    EXPECT_EQ(grid->size(), eng::Vec2(800, 200));
}

TEST_F(ScreenRatio, ResizeReloadsTheSceneOncePerChange) {
    int loads = 0;
    eng::SceneManager::Register(0, "Here", [&] { ++loads; });
    eng::SceneManager::LoadSceneNow(0);
    // Drops the count from the first load, so that later values count reloads alone.
    loads = 0;
    auto* res = Screen(720, 1280);
    // Keeps the holder and its canvas alive through the reload, so the pointers used below stay
    // valid.
    res->node()->DontDestroyOnLoad();
    res->canvas->DontDestroyOnLoad();
    auto* watch = res->node()->AddComponent<ScreenResizeWatch>();
    int raised = 0;
    auto token = ResolutionFixed3D::OnChangeSize.Subscribe([&] { ++raised; });
    Frames(3);
    res->_originSize = res->canvas->size() + eng::Vec2(0.000001f, 0);  // below the threshold
    Seconds(6.5f);
    EXPECT_EQ(loads, 0);
    eng::Screen::SetSize(720, 1600);
    Seconds(3);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(res->currRatio, ResolutionFixed3D::Ratio::RatioOthers);  // classified again
    // The event is static and its callback captures a local by reference, so it must be removed
    // before the test returns.
    ResolutionFixed3D::OnChangeSize.Unsubscribe(token);
    (void)watch;
}

TEST_F(ScreenRatio, TextFollowCopiesEveryFrame) {
    eng::Node* src = eng::Node::Create("Source");
    auto* from = src->AddComponent<eng::Text>();
    eng::Node* dst = eng::Node::Create("Copy");
    auto* to = dst->AddComponent<eng::Text>();
    dst->AddComponent<TextFollow>()->textToFollow = eng::HandleOf(from);
    from->text = "12";
    Frames(2);
    EXPECT_EQ(to->text, "12");
    // Once the source is gone there is nothing to copy from, and the follower keeps the last text.
    src->Destroy();
    Frames(2);
    EXPECT_EQ(to->text, "12");
}

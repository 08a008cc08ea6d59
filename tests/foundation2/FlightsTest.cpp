/*
 * Sends coins, icons, bees and plain nodes through timed flights and checks when money is stored,
 * when counters are told and when callbacks run. A credit is stored at the call, the label event
 * waits for the landing, and the indicator comes down and the callback runs after that. The
 * fixture wires MonoUtils to a small header, a coin animator and inactive icon templates, and
 * tests step time to points on either side of each event. Raised and Flying turn the scene into
 * simple answers for those checks.
 */
#include <gtest/gtest.h>

#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectUtil.h"
#include "engine/ui/Selectable.h"
#include "engine/world/Camera.h"
#include "engine/world/SpriteRenderer.h"
#include "foundation/CurrencyController.h"
#include "foundation/DialogController.h"
#include "foundation/GoldFly.h"
#include "foundation/ObjectFly.h"
#include "level/MainController.h"
#include "level/WinVeskoDialog.h"
#include "modes/ButterFly.h"
#include "shell/MoveAcornAnim.h"
#include "shop/ShopDialog.h"
#include "tests/foundation2/Fixture.h"

// A header with the gold indicator, the coin animator, the landing points and the icon templates.
class Flights : public World {
protected:
    void SetUp() override {
        World::SetUp();
        utils->acornAnim = eng::HandleOf(utilsNode->AddComponent<MoveAcornAnim>());
        target = eng::Node::Create("CoinCounter");
        target->SetPosition({10, 10, 0});
        utils->posTargetGoldFly = target->handle();
        eng::Node* header = eng::Node::Create("CanvasLeftHeader");
        canvas = header->AddComponent<eng::Canvas>();
        utils->canvasLeftHeader = eng::HandleOf(canvas);
        block = eng::Node::Create("ShopBtnBlock", header);
        // The block starts hidden, so raising the indicator has something to reveal and slide in.
        block->SetActive(false);
        utils->shopBtnBlock = block->handle();
        eng::Node* shop = eng::Node::Create("ShopButton", block);
        shopButton = shop->AddComponent<eng::Button>();
        utils->shopButton = eng::HandleOf(shopButton);
        star = eng::Node::Create("ShopStar", block);
        utils->shopStarRect = star->handle();
        for (auto [slot, name] : {std::pair{&utils->hintFly, "HintFly"}, {&utils->pickupFly, "PickupFly"},
                                  {&utils->beeFly, "BeeFly"}, {&utils->goldFly, "GoldFly"}}) {
            eng::Node* t = eng::Node::Create(name);
            t->AddComponent<GoldFly>();
            t->AddComponent<eng::SpriteRenderer>();
            // Templates stay inactive, so Flying counts only the active copies that share their
            // name.
            t->SetActive(false);
            *slot = t->handle();
        }
        dialogs = eng::Node::Create("Dialogs")->AddComponent<DialogController>();
        Frames(1);
    }
    void TearDown() override {
        // This handle is static and outlives the test, so it is dropped before the world it points
        // into.
        WinVeskoDialog::instance.reset();
        World::TearDown();
    }
    // Both signs are required: the header canvas on the Dialog layer and the shop button blocked.
    // A false result therefore means that at least one has been undone.
    bool Raised() const { return canvas->sortingLayerName == "Dialog" && !shopButton->interactable; }
    // Looks at root nodes only and skips those already marked destroyed, which may still be in the
    // list.
    int Flying(const char* name) const {
        int n = 0;
        for (auto& r : eng::Engine::Instance().roots())
            if (r->name == name && r->activeSelf() && !r->destroyed()) ++n;
        return n;
    }
    void MakeShopCurrent() {
        eng::Node* n = eng::Node::Create("ShopDialog");
        // The cast makes the handle one to the base Dialog, the type that the controller's current
        // holds.
        dialogs->current = eng::HandleOf(static_cast<Dialog*>(n->AddComponent<ShopDialog>()));
    }

    eng::Node* target = nullptr;
    eng::Node* block = nullptr;
    eng::Node* star = nullptr;
    eng::Canvas* canvas = nullptr;
    eng::Button* shopButton = nullptr;
    DialogController* dialogs = nullptr;
};

TEST_F(Flights, CoinBurstCreditsAtOnceAndRaisesTheLabelsOnTheLastLanding) {
    // A burst has six coins whatever it earns, so even zero goes through the full flight and still
    // raises its event.
    for (int earn : {0, 5000}) {
        int before = CurrencyController::GetBalance();
        // Starts at -1 so that an event carrying 0 can be told from no event at all.
        int raised = -1;
        auto token = CurrencyController::onBallanceIncreased.Subscribe([&](int v) { raised = v; });
        int calls = 0;
        utils->MoveGoldsNew({0, 0, 0}, earn, [&] { ++calls; }, true, VirtualCurrencyFrom::DAILY_GIFT,
                            VirtualCurrencyValueType::FREE);
        // Stored before anything flies; the counters wait for the coins.
        EXPECT_EQ(CurrencyController::GetBalance(), before + earn);
        EXPECT_EQ(raised, -1);
        EXPECT_EQ(utils->acornAnim->CoinsInFlight(), 6);
        EXPECT_TRUE(Raised());
        Seconds(1.f);  // every coin has burst out, waited its turn and landed
        EXPECT_EQ(utils->acornAnim->CoinsInFlight(), 0);
        EXPECT_EQ(raised, earn);
        EXPECT_EQ(CurrencyController::GetBalance(), before + earn);
        EXPECT_EQ(calls, 0);
        // Coins have landed by 1.0 s, but the lowering and the callback come about half a second
        // later. By 1.6 s both are done.
        Seconds(.6f);
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(Raised());
        EXPECT_EQ(canvas->sortingLayerName, "Default");
        // Lowering restores the layer name but leaves the sorting order at 10.
        EXPECT_EQ(canvas->sortingOrder, 10);
        EXPECT_EQ(star->localScale, eng::Vec3(1, 1, 1));
        // The subscriber captures locals of this pass by reference, so it must be gone before the
        // pass ends.
        CurrencyController::onBallanceIncreased.Unsubscribe(token);
    }
}

TEST_F(Flights, LeavingTheSceneMidFlightKeepsTheCoins) {
    int before = CurrencyController::GetBalance();
    utils->MoveGoldsNew({0, 0, 0}, 120, nullptr, true, VirtualCurrencyFrom::QUEST, VirtualCurrencyValueType::GAME);
    utils->MoveOneGold({0, 0, 0}, 30, nullptr, VirtualCurrencyFrom::QUEST, VirtualCurrencyValueType::GAME);
    Seconds(.1f);
    // Both credits, 120 and 30, were stored at their calls, so destroying the node at 0.1 s loses
    // nothing. The utils pointer must not be used after this.
    utilsNode->Destroy();  // the scene goes, coins and all
    Seconds(2.f);
    EXPECT_EQ(CurrencyController::GetBalance(), before + 150);
}

// A flight from an overlay dialog (screen pixels) to a counter on a camera canvas: both ends
// land in the camera canvas's space where the screen shows them.
TEST_F(Flights, StartsOnOverlayDialogsAreMappedIntoACameraCanvas) {
    eng::Screen::SetSize(720, 1280);
    eng::Node* camNode = eng::Node::Create("Main Camera");
    camNode->tag = "MainCamera";
    auto* cam = camNode->AddComponent<eng::Camera>();
    // Half the view height is 6.4 units, so 1280 pixels cover 12.8 units, or 100 pixels to a unit.
    cam->orthographicSize = 6.4f;
    eng::Node* space = eng::Node::Create("BurstCanvas");
    auto* c = space->AddComponent<eng::Canvas>();
    c->renderMode = eng::RenderMode::ScreenSpaceCamera;
    c->worldCamera = eng::HandleOf(cam);
    Frames(1);
    // (360, 960) in overlay pixels, y up: the middle of the screen's upper half.
    eng::Vec3 from = MonoUtils::FlightPoint(space, {360, 960, 0});
    // The result counts y downwards from the top, so 960 pixels up on a 1280 pixel screen becomes
    // 1280 - 960 = 320.
    eng::Vec2 onScreen = eng::RectUtil::WorldToScreenPoint(space, from);
    EXPECT_NEAR(onScreen.x, 360, 0.5f);
    EXPECT_NEAR(onScreen.y, 320, 0.5f);
    // A point the camera sees is already in its space.
    eng::Vec3 seen{1.5f, -2.f, 0};
    EXPECT_EQ(MonoUtils::FlightPoint(space, seen), seen);
    // The counter's point follows it onto the screen, whichever canvas it is on.
    eng::Node* header = eng::Node::Create("Header");
    header->AddComponent<eng::Canvas>();  // an overlay
    Frames(1);
    eng::Node* counter = eng::Node::Create("Counter", header);
    counter->SetPosition({600, 1200, 0});
    // Replaces the counter from SetUp. Its y of 1200 from the bottom is 1280 - 1200 = 80 from the
    // top.
    utils->posTargetGoldFly = counter->handle();
    eng::Vec2 counterOnScreen = eng::RectUtil::WorldToScreenPoint(space, utils->FlightTarget(space));
    EXPECT_NEAR(counterOnScreen.x, 600, 0.5f);
    EXPECT_NEAR(counterOnScreen.y, 80, 0.5f);
}

TEST_F(Flights, RelabellingBurstsStoreNothingAndRaiseTheLabels) {
    int before = CurrencyController::GetBalance();
    int raised = 0;
    auto token = CurrencyController::onBallanceIncreased.Subscribe([&](int v) { raised += v; });
    int calls = 0;
    utils->MoveGoldAndUpdateUI({0, 0, 0}, 40, [&] { ++calls; }, true);
    // The 2 is both the number of coins and the amount announced. With the six coins of the first
    // burst that makes 8 in flight, and 40 + 2 = 42 raised.
    utils->MoveNumGoldAndUpdateUI({0, 0, 0}, 2, [&] { ++calls; }, true);
    EXPECT_EQ(utils->acornAnim->CoinsInFlight(), 8);
    Seconds(1.5f);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(raised, 42);
    EXPECT_EQ(CurrencyController::GetBalance(), before);
    CurrencyController::onBallanceIncreased.Unsubscribe(token);
}

TEST_F(Flights, NoAnimatorOrNoCoinsStillSettles) {
    int before = CurrencyController::GetBalance();
    int calls = 0;
    // No coins are requested while the animator still exists; the next call has an amount but no
    // animator. Each must still run its callback, and the second must still store its 25.
    utils->MoveNumGoldAndUpdateUI({0, 0, 0}, 0, [&] { ++calls; }, false);
    utils->acornAnim.reset();
    utils->MoveGoldsNew({0, 0, 0}, 25, [&] { ++calls; }, false, VirtualCurrencyFrom::QUEST,
                        VirtualCurrencyValueType::GAME);
    EXPECT_EQ(CurrencyController::GetBalance(), before + 25);
    Seconds(.6f);
    EXPECT_EQ(calls, 2);
}

TEST_F(Flights, LoweringWithoutRaiseSlidesWhenAnEarlierRaiseAskedForIt) {
    // This raise slides the block in and leaves needAnimationHide set, which is what later makes
    // the lowering slide out.
    utils->SetIndicatorGold_PlayerUp(true);
    EXPECT_TRUE(block->activeSelf());
    EXPECT_FLOAT_EQ(block->anchoredPosition.x, 300);  // slides in from the right
    Seconds(.6f);
    EXPECT_NEAR(block->anchoredPosition.x, 0, 1e-3f);
    utils->MoveGoldsNew({0, 0, 0}, 5, nullptr, true, VirtualCurrencyFrom::QUEST, VirtualCurrencyValueType::GAME,
                        "", false);
    EXPECT_TRUE(utils->needAnimationHide);
    Seconds(1.75f);  // landed, then 0.5 s, then most of the slide out
    // Caught part of the way out: the block is moving from 0 back towards the right.
    EXPECT_GT(block->anchoredPosition.x, 50);
    Seconds(.4f);
    EXPECT_FALSE(utils->needAnimationHide);
    EXPECT_NEAR(block->anchoredPosition.x, 0, 1e-3f);  // moved back after sliding out
    EXPECT_FALSE(Raised());
}

TEST_F(Flights, RaisingAShownIndicatorDoesNotSlideAndCallsBackAtOnce) {
    // With the block already visible there is nothing to slide in, so the callback runs inside the
    // call and no time needs to pass.
    block->SetActive(true);
    bool called = false;
    utils->SetIndicatorGold_PlayerUp(true, [&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_TRUE(Raised());
    EXPECT_EQ(canvas->sortingOrder, 10);
    EXPECT_TRUE(canvas->overrideSorting);
    EXPECT_FLOAT_EQ(block->anchoredPosition.x, 0);
}

TEST_F(Flights, ShopCurrentKeepsTheIndicatorUpForCreditsOnly) {
    MakeShopCurrent();
    utils->MoveGoldsNew({0, 0, 0}, 5, nullptr, true, VirtualCurrencyFrom::SHOP_COIN, VirtualCurrencyValueType::IAP);
    Seconds(1.5f);
    EXPECT_TRUE(Raised());
    // A relabelling burst lowers the indicator even though the shop is still current; the credit
    // before it left the indicator up.
    utils->MoveGoldAndUpdateUI({0, 0, 0}, 5, nullptr, true);
    Seconds(1.5f);
    EXPECT_FALSE(Raised());
}

TEST_F(Flights, EndLevelDialogMakesTheIndicatorSlideAndHideWhenLowered) {
    eng::Node* win = eng::Node::Create("WinVeskoDialog");
    win->AddComponent<WinVeskoDialog>();
    ASSERT_TRUE(MonoUtils::EndLevelDialogExists());
    // No slide is requested, but the active end level dialog forces one, so the block starts at
    // 300.
    utils->SetIndicatorGold_PlayerUp(false);
    EXPECT_FLOAT_EQ(block->anchoredPosition.x, 300);
    utils->SetIndicatorGold_PlayerDown();
    // No time is stepped between the call and this check, so the hiding is immediate.
    EXPECT_FALSE(block->activeSelf());
    // An inactive dialog no longer counts as existing, even though its node is still there.
    win->SetActive(false);
    EXPECT_FALSE(MonoUtils::EndLevelDialogExists());
}

TEST_F(Flights, ItemSeriesCallsBackOnceAfterItsLastIconAndCoinShowsTheHintIcon) {
    EXPECT_EQ(utils->IconTemplate(ItemFly::COIN), utils->hintFly.get());
    EXPECT_EQ(utils->IconTemplate(ItemFly::PICKUP), utils->pickupFly.get());
    int calls = 0;
    utils->MoveGolds(ItemFly::COIN, {0, 0, 0}, [&] { ++calls; }, 0, true, VirtualCurrencyFrom::PURCHASE,
                     VirtualCurrencyValueType::IAP);
    EXPECT_TRUE(Raised());
    Seconds(.35f);
    // Icons leave one after another, and at 0.35 s three of them are in the air together.
    EXPECT_EQ(Flying("HintFly"), 3);
    Seconds(.65f);  // 1.0 s: the last icon has landed, its 0.15 s step is still ahead
    EXPECT_EQ(calls, 0);
    Seconds(.15f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(Raised());
    // One more second shows that the callback does not run again.
    Seconds(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Flying("HintFly"), 0);  // icons remove themselves
}

TEST_F(Flights, OverlappingSeriesEachGetTheirOwnCompletion) {
    int a = 0, b = 0;
    utils->MoveGolds(ItemFly::HINT, {0, 0, 0}, [&] { ++a; }, 0, false, VirtualCurrencyFrom::PURCHASE,
                     VirtualCurrencyValueType::IAP);
    // The second series starts at 0.45 s, well before the first one is finished. Progress shared
    // between them could lose or double a completion, so each counter must end at exactly one.
    Seconds(.45f);
    utils->MoveGolds(ItemFly::PICKUP, {0, 0, 0}, [&] { ++b; }, 0, false, VirtualCurrencyFrom::PURCHASE,
                     VirtualCurrencyValueType::IAP);
    Seconds(3);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
}

TEST_F(Flights, SpriteIconsShowTheSpriteAtTheirScale) {
    bool called = false;
    utils->MoveGolds("star", {0, 0, 0}, {.5f, .5f}, [&] { called = true; }, 0, false, VirtualCurrencyFrom::VIDEO_REWARD);
    // Long enough for an icon to appear and too short for it to have landed.
    Seconds(.12f);
    eng::Node* icon = nullptr;
    // The inactive template has the same name, so the active check is what picks out a flying
    // copy.
    for (auto& r : eng::Engine::Instance().roots())
        if (r->name == "GoldFly" && r->activeSelf()) icon = r.get();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetComponent<eng::SpriteRenderer>()->sprite, "star");
    // At 0.47 s in total the icon is still flying, so the pointer is valid, and its scale has gone
    // from .5 to 2 x .5 = 1.
    Seconds(.35f);
    EXPECT_NEAR(icon->localScale.x, 1.f, 1e-3f);  // grown to twice the given scale
    Seconds(1);
    EXPECT_TRUE(called);
}

TEST_F(Flights, BeeRowOfOneFliesAtOnceAndCallsBackAfterLanding) {
    bool called = false;
    utils->CollectBee(1, {0, 0, 0}, {5, 0, 0}, [&] { called = true; }, 0, VirtualCurrencyFrom::COIN_BEE);
    // No frame has been stepped yet, so a row of one must launch its bee inside the call.
    EXPECT_EQ(Flying("BeeFly"), 1);
    EXPECT_FALSE(Raised());  // bees leave the indicator alone
    // The callback has to fall between 0.7 s and 0.8 s.
    Seconds(.7f);
    EXPECT_FALSE(called);
    Seconds(.1f);
    EXPECT_TRUE(called);
    bool none = false;
    utils->CollectBee(0, {0, 0, 0}, {5, 0, 0}, [&] { none = true; }, 0, VirtualCurrencyFrom::COIN_BEE);
    // With no bees to wait for, the callback runs before CollectBee returns.
    EXPECT_TRUE(none);
}

TEST_F(Flights, StraightMovesKeepToTheLine) {
    eng::Node* n = eng::Node::Create("Flyer");
    bool done = false;
    utils->MoveBTF(n, {6, 0, 0}, .5f, nullptr, [&] { done = true; });
    float maxOff = 0;
    // The height is sampled on every frame, because checking only the end point would miss a bend
    // along the way. The loop must also outlast the half second move for done to be set.
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        maxOff = std::max(maxOff, std::abs(n->position().y));
    }
    EXPECT_TRUE(done);
    EXPECT_LT(maxOff, 1e-3f);
    EXPECT_NEAR(n->position().x, 6, 1e-3f);

    eng::Node* m = eng::Node::Create("Arrow");
    bool arrived = false;
    // This move is a routine, so it is handed to StartRoutine to be stepped, unlike MoveBTF, which
    // is simply called.
    utils->StartRoutine(utils->MoveArcheryByPath(m, {0, 4, 0}, .4f, [&] { arrived = true; }, 0));
    Seconds(.6f);
    EXPECT_TRUE(arrived);
    EXPECT_NEAR(m->position().x, 0, 1e-3f);
    EXPECT_NEAR(m->position().y, 4, 1e-3f);
}

TEST_F(Flights, CurvedMoveBendsOffTheLine) {
    eng::Node* n = eng::Node::Create("Flyer");
    bool done = false;
    utils->MoveCurve(n, {4, 0, 0}, .5f, [&] { done = true; }, 1.f, 1);
    float maxY = 0;
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        maxY = std::max(maxY, n->position().y);
    }
    EXPECT_TRUE(done);
    // Both ends lie at y = 0, so a height above half a unit can only come from the curve.
    EXPECT_GT(maxY, .5f);
    EXPECT_NEAR(n->position().x, 4, 1e-3f);
}

TEST_F(Flights, ObjectCurveCarriesItsCargoAndArrives) {
    eng::Node* tmpl = eng::Node::Create("Acorn");
    tmpl->AddComponent<ObjectFly>()->objectFlyType = ObjectFlyType::ACORN;
    // The template is inactive, so the flight has to use an active copy of it.
    tmpl->SetActive(false);
    // The level's score is the gameplay controller's.
    auto* main = eng::Node::Create("Gameplay")->AddComponent<MainController>();
    utils->MoveCurve(tmpl, nullptr, {0, 0}, {3, 0}, .5f, .5f, 7, true, nullptr);
    // By 0.7 s the cargo of 7 has arrived and been added to the score.
    Seconds(.7f);
    EXPECT_EQ(main->ScoreThisLevel(), 7);
}

TEST_F(Flights, ButterflyLandsOnItsPoint) {
    eng::Node* land = eng::Node::Create("ButterflyTarget");
    land->SetPosition({2, 2, 0});
    utils->posTargetButterFly = land->handle();
    int refreshed = 0, value = 0;
    // The hook is static and captures locals by reference, so it is cleared at the end of the
    // test.
    ButterFly::onRefreshProgress = [&](ButterFly& b) {
        ++refreshed;
        value = b.valueCore;
    };
    utils->MoveButterfly({0, 0, 0}, 3);
    Seconds(.7f);
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(value, 3);
    // The progress hook has already run by 0.7 s; the butterfly itself is gone by 1.0 s.
    Seconds(.3f);
    EXPECT_EQ(Flying("ButterFly"), 0);
    ButterFly::onRefreshProgress = nullptr;
}

TEST_F(Flights, CloseButtonRebindsAndHidesAndIsHiddenAtCreation) {
    eng::Node* n = eng::Node::Create("Close");
    auto* button = n->AddComponent<eng::Button>();
    utils->closeButton = eng::HandleOf(button);
    int a = 0, b = 0;
    utils->ShowCloseButton([&] { ++a; });
    // Showing the button again replaces the earlier action instead of adding to it, so one press
    // leaves a at 0 and b at 1.
    utils->ShowCloseButton([&] { ++b; });
    button->Press();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    utils->HideCloseButton();
    EXPECT_FALSE(n->activeSelf());
    // Hiding also removes the listener, so the old action is not left on the button.
    EXPECT_FALSE(button->onClick.HasListeners());

    eng::Node* second = eng::Node::Create("MonoUtils2");
    // Keeping the node inactive delays the component's start until its closeButton has been
    // assigned.
    second->SetActive(false);
    auto* other = second->AddComponent<MonoUtils>();
    other->closeButton = eng::HandleOf(button);
    // The button is made visible again so that its hiding by the new MonoUtils can be seen.
    n->SetActive(true);
    second->SetActive(true);
    EXPECT_EQ(MonoUtils::instance, other);  // the latest wins
    EXPECT_FALSE(n->activeSelf());
}

TEST_F(Flights, MissingHeaderOnlyRecordsTheSlideRequest) {
    utils->canvasLeftHeader.reset();
    bool called = false;
    utils->SetIndicatorGold_PlayerUp(true, [&] { called = true; });
    // The slide request is remembered although there is no header to raise and the block stays
    // hidden.
    EXPECT_TRUE(utils->needAnimationHide);
    EXPECT_FALSE(block->activeSelf());
    utils->SetIndicatorGold_PlayerDown();
    utils->HideIndicatorGold(.5f);
    // The block is activated by hand so that the delayed hide, due after half a second, has
    // something to hide.
    block->SetActive(true);
    Seconds(.6f);
    EXPECT_FALSE(block->activeSelf());
}

TEST_F(Flights, SingleCoinStoresItsValueAtOnceAndShowsItOnLanding) {
    int before = CurrencyController::GetBalance();
    int raised = 0;
    auto token = CurrencyController::onBallanceIncreased.Subscribe([&](int v) { raised += v; });
    bool called = false;
    utils->MoveGold({0, 0, 0}, 15, [&] { called = true; }, VirtualCurrencyFrom::COIN_IN_CELL,
                    VirtualCurrencyValueType::GAME);
    EXPECT_TRUE(Raised());
    EXPECT_EQ(CurrencyController::GetBalance(), before + 15);
    // Half a second in, the coin is still flying. By 0.8 s it has landed, the label event has
    // fired, the indicator is down and the callback has run.
    Seconds(.5f);
    EXPECT_EQ(raised, 0) << "the counter waits for the coin";
    Seconds(.3f);
    EXPECT_EQ(raised, 15);
    EXPECT_EQ(CurrencyController::GetBalance(), before + 15);
    EXPECT_TRUE(called);
    EXPECT_FALSE(Raised());
    CurrencyController::onBallanceIncreased.Unsubscribe(token);
}

TEST_F(Flights, CurveBySpeedArrives) {
    eng::Node* n = eng::Node::Create("Flyer");
    bool done = false;
    utils->MoveCurveBySpeed(n, {3, 0, 0}, 10, [&] { done = true; });
    // Three units at speed 10 take 0.3 s in a straight line; the full second leaves room for the
    // longer curved path.
    Seconds(1);
    EXPECT_TRUE(done);
    EXPECT_NEAR(n->position().x, 3, 1e-3f);
}

// MonoUtils: the gold indicator, the close button and the reward flights to the header.
#include <cmath>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Path.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectUtil.h"
#include "engine/world/Camera.h"
#include "engine/ui/Selectable.h"
#include "engine/world/SpriteRenderer.h"
#include "foundation/CUtilsGeneral.h"
#include "foundation/CurrencyController.h"
#include "foundation/DialogController.h"
#include "foundation/GoldFly.h"
#include "foundation/MonoUtils.h"
#include "foundation/ObjectFly.h"
#include "foundation/Prefs.h"
#include "foundation/Timer.h"
#include "level/WinVeskoDialog.h"
#include "modes/ButterFly.h"
#include "shell/MoveAcornAnim.h"

namespace {

// Distance in anchored x that the shop block is shifted to the right before it slides in, and the
// distance it travels when it slides out.
constexpr float kSlide = 300.f;
// Seconds an icon, butterfly or copied object spends on its path, whatever the distance.
constexpr float kFlight = .6f;

// A missing dialog controller counts as no shop dialog open.
bool ShopIsCurrent() { return DialogController::instance && DialogController::instance->GetShopDialog(); }

// The path-tween library's arrival message.
void SendMoveComplete(const eng::Handle<eng::Node>& h) {
    // The object may have gone between the start of its flight and the arrival, so the handle is
    // checked before any component is touched.
    if (!h || h->destroyed()) return;
    // Every live component that implements IMoveComplete gets the message, so one object can carry
    // several arrival handlers.
    for (auto& c : h->components())
        if (auto* r = dynamic_cast<IMoveComplete*>(c.get()); r && !c->destroyed()) r->OnMoveComplete();
}

// Gives an unparented copy of the template, or a bare node when there is no template, so callers
// get a node either way and add the components they need. The copy is switched on explicitly
// because a template may be kept inactive.
eng::Node* Copy(eng::Node* tmpl, const char* fallbackName) {
    eng::Node* n = tmpl ? tmpl->Clone(nullptr) : eng::Node::Create(fallbackName);
    n->SetActive(true);
    return n;
}

// The camera that shows `space` (a node of the canvas the items fly in; null: the world), or
// null when that space is an overlay's screen pixels.
eng::Camera* CameraOf(const eng::Node* space) {
    // Callers read a null result as "positions are already screen pixels, do not convert". A node
    // that sits in no canvas is treated like the world and uses the main camera.
    if (!space) return eng::Camera::main();
    eng::Canvas* c = eng::CanvasOf(space);
    return c ? c->RenderCamera() : eng::Camera::main();
}

}  // namespace

// Guesses from the numbers alone which space the point is in, since callers pass no hint. A point
// that already suits the target space comes back unchanged, which is why LaunchIcon can run both
// of its ends through here without asking where they came from.
eng::Vec3 MonoUtils::FlightPoint(const eng::Node* space, eng::Vec3 p) {
    eng::Camera* cam = CameraOf(space);
    if (!cam) return p;
    eng::Rect view = cam->WorldViewRect();
    // The camera's view grown by half its size on each side, so starts slightly off screen still
    // count as camera units. A view from -5 to 5 in x becomes -10 to 10.
    eng::Rect near{view.x - view.w * .5f, view.y - view.h * .5f, view.w * 2, view.h * 2};
    const float w = float(eng::Screen::width), h = float(eng::Screen::height);
    // Camera units win when both readings fit. With a view reaching 10 by 18 units after growing
    // and a 1080 by 1920 screen, (3, 2) is kept, (-300, 50) is kept because no pixel is negative,
    // and (540, 1500) is taken for pixels and converted.
    if (near.Contains(p.xy()) || p.x < 0 || p.y < 0 || p.x > w || p.y > h) return p;
    // With a height of 1920, an overlay point at y 1500 becomes screen y 420.
    eng::Vec2 screen{p.x, h - p.y};  // overlay pixels are y up, screen points y down
    if (space) return eng::RectUtil::ScreenPointToWorldPoint(space, screen);
    eng::Vec3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    // Only x and y are converted; the caller's z is kept so the depth of the flight does not
    // change.
    return {world.x, world.y, p.z};
}

// Goes through screen coordinates because the counter and the flying items may be drawn by
// different canvases or cameras, where the same world position would show at different places.
// Without a counter the result is the zero vector.
eng::Vec3 MonoUtils::FlightTarget(const eng::Node* space) const {
    const eng::Node* t = posTargetGoldFly.get();
    if (!t) return {};
    eng::Vec2 screen = eng::RectUtil::WorldToScreenPoint(t, t->position());
    if (space) return eng::RectUtil::ScreenPointToWorldPoint(space, screen);
    if (eng::Camera* cam = eng::Camera::main()) {
        eng::Vec3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
        return {world.x, world.y, 0};
    }
    // No main camera to convert with, so the counter's own position is used as it stands.
    return t->position();
}

// The node may be marked destroyed while the instance still points at it, so both are tested.
bool MonoUtils::EndLevelDialogExists() {
    auto* d = WinVeskoDialog::instance.get();
    return d && !d->destroyed();
}

// --- Gold indicator ---

void MonoUtils::SetIndicatorGold_PlayerUp(bool needAnimation, Callback callback) {
    // Remembered for SetIndicatorGold_PlayerDown, which slides the block out only if this flag is
    // set. Each call overwrites the choice of the one before.
    needAnimationHide = needAnimation;
    if (!canvasLeftHeader || !shopBtnBlock) return;
    // Must be read before the block is activated below, otherwise the slide-in could never be
    // chosen.
    bool wasShown = shopBtnBlock->activeSelf();
    shopBtnBlock->SetActive(true);
    // Lifts the header into the dialog layer so the counter stays visible above dialogs while
    // coins fly to it. LowerIndicatorNow puts the layer back.
    canvasLeftHeader->overrideSorting = true;
    canvasLeftHeader->sortingLayerName = "Dialog";
    canvasLeftHeader->sortingOrder = 10;
    // The shop cannot be opened from the header while the indicator is raised; lowering or hiding
    // it enables the button again.
    if (shopButton) shopButton->interactable = false;
    // The slide runs only for a block that was hidden, and then only on request or over the
    // end-of-level dialog. A block already in view stays where it is and the callback runs at
    // once, before this method returns.
    if (!wasShown && (EndLevelDialogExists() || needAnimation)) {
        eng::Node* block = shopBtnBlock.get();
        // The block jumps right and tweens back to where it was: from x 40 it is put at 340 and
        // slides to 40. The resting place is never stored, it is worked out from the current x.
        block->anchoredPosition.x += kSlide;
        auto t = eng::Tweens::AnchorPosX(block, block->anchoredPosition.x - kSlide, .5f).SetEase(eng::Ease::OutBack);
        if (callback) t.OnComplete(callback);
    } else if (callback) {
        callback();
    }
}

// The common end of both ways of lowering. The block is hidden only while the end-of-level dialog
// exists; elsewhere it stays in view as part of the normal header.
void MonoUtils::LowerIndicatorNow() {
    if (canvasLeftHeader) {
        canvasLeftHeader->sortingLayerName = "Default";
        canvasLeftHeader->sortingOrder = 10;
    }
    if (shopButton) shopButton->interactable = true;
    if (shopBtnBlock && EndLevelDialogExists()) shopBtnBlock->SetActive(false);
}

void MonoUtils::SetIndicatorGold_PlayerDown() {
    if (!canvasLeftHeader || !shopBtnBlock) return;
    // With the animated form, sorting and the shop button are restored only once the slide has
    // finished, so the block stays above the dialog while it leaves.
    if (needAnimationHide) {
        eng::Node* block = shopBtnBlock.get();
        auto life = lifetime();
        eng::Tweens::AnchorPosX(block, block->anchoredPosition.x + kSlide, .5f)
            .SetEase(eng::Ease::InBack)
            .OnComplete([this, life] {
                // The tween moves the block, not this component, so it can finish after the
                // component is gone; the token is tested before any member is used.
                if (life.expired()) return;
                // Cleared so that a later lowering without a new animated raise does not slide
                // again.
                needAnimationHide = false;
                // Undoes the slide's offset, so a block that went from 40 to 340 is back at 40 and
                // the next slide-in starts from the right resting place.
                if (shopBtnBlock) shopBtnBlock->anchoredPosition.x -= kSlide;
                LowerIndicatorNow();
            });
    } else {
        LowerIndicatorNow();
    }
}

// The same slide-in as the raised indicator, but without touching the sorting, the shop button or
// the needAnimationHide flag. It plays even if the block was already in view, and with no block
// the callback runs at once.
void MonoUtils::MoveShopFromRight(Callback callback) {
    if (!shopBtnBlock) {
        if (callback) callback();
        return;
    }
    eng::Node* block = shopBtnBlock.get();
    block->SetActive(true);
    block->anchoredPosition.x += kSlide;
    auto t = eng::Tweens::AnchorPosX(block, block->anchoredPosition.x - kSlide, .5f).SetEase(eng::Ease::OutBack);
    if (callback) t.OnComplete(callback);
}

// Switches the block off whether or not an end-of-level dialog exists, and gives the shop button
// back. It leaves the sorting alone.
void MonoUtils::HideIndicatorGold(float delay) {
    auto hide = [this] {
        // Checked inside the lambda, because with a delay the block may have gone by the time it
        // runs.
        if (!shopBtnBlock) return;
        shopBtnBlock->SetActive(false);
        if (shopButton) shopButton->interactable = true;
    };
    if (delay == 0)
        hide();
    else
        Timer::Schedule(this, delay, hide);
}

void MonoUtils::ShowCloseButton(Callback onclick) {
    if (!closeButton) return;
    closeButton->node()->SetActive(true);
    // The button is shared between screens, so the previous owner's handler is removed first;
    // otherwise one click would run both. With a null handler the button shows but does nothing
    // through this event.
    closeButton->onClick.Clear();
    if (onclick) closeButton->onClick.Subscribe(std::move(onclick));
}

void MonoUtils::HideCloseButton() {
    if (!closeButton) return;
    closeButton->node()->SetActive(false);
    // Drops the handler too, so nothing the last owner captured is held or called after the button
    // is hidden.
    closeButton->onClick.Clear();
}

void MonoUtils::ActiveAnimStarShop() {
    if (!starShopAnimator) return;
    float n = starShopAnimator->NormalizedTime();
    // Keeps only the part within the current cycle: 2.3 gives .3.
    float fraction = n - std::floor(n);
    if (Prefs::IsCanEarnStarShopNewDay())
        starShopAnimator->SetEnabled(true);
    else if (fraction < .8f)
        starShopAnimator->SetEnabled(false);
}

// --- Coin bursts ---

void MonoUtils::PulseShopStar() {
    // Ends an earlier pulse before starting a new one, so bursts in quick succession do not pull
    // the scale two ways. The sequence is tagged with the star as its target so that the next call
    // finds it, and it finishes at scale 1 wherever the last one was cut off.
    if (!shopStarRect) return;
    eng::Node* star = shopStarRect.get();
    eng::Tweens::KillTweensOf(star);
    eng::Tweens::Sequence(eng::Tweens::Scale(star, 1.2f, .1f), eng::Tweens::Scale(star, 1.f, .05f))
        .SetTarget(eng::TargetOf(star));
}

// Shared body of the coin bursts. Credit stores the coins here and now, Relabel assumes the caller
// has stored them; after that both take the same path: raise the indicator, fly, raise the labels,
// wait, lower the indicator, call back. The number of icons is separate from the amount, so 6
// coins can stand for 500.
void MonoUtils::CoinBurst(CoinForm form, int coins, eng::Vec3 posBegin, int goldEarn, Callback callBack,
                          bool setDownIndicator, VirtualCurrencyFrom from, VirtualCurrencyValueType valueType,
                          const std::string& extend, bool needMoveUp, bool animationHide) {
    if (needMoveUp) SetIndicatorGold_PlayerUp(animationHide, nullptr);
    // The coins are the player's before they fly: the flight only shows them, and the labels
    // rise when the last one lands. A scene change mid-flight loses nothing.
    if (form == CoinForm::Credit) CurrencyController::CreditBalance(goldEarn, from, valueType, extend, false);
    auto life = lifetime();
    // Runs once the burst has arrived. The labels are updated first because that needs nothing
    // from this component and so works even if it has been destroyed.
    auto landed = [this, life, form, goldEarn, callBack, setDownIndicator] {
        CurrencyController::UpdateCoinUI(goldEarn);
        // The component is gone, so there is no timer or indicator to use, but the caller still
        // gets its callback and does not wait forever.
        if (life.expired()) {
            if (callBack) callBack();
            return;
        }
        // Holds the indicator for half a second so the new total can be read. The caller's
        // callback comes after the hold, and after the lowering has begun.
        Timer::Schedule(this, .5f, [this, form, callBack, setDownIndicator] {
            // A credited burst leaves the indicator up while the shop dialog is open. That is
            // tested after the hold, so a shop opened or closed meanwhile counts.
            if (setDownIndicator && (form == CoinForm::Relabel || !ShopIsCurrent())) SetIndicatorGold_PlayerDown();
            if (callBack) callBack();
        });
    };
    // With no animator or nothing to fly the coins still count: they "land" at once.
    if (!acornAnim || coins <= 0) {
        PulseShopStar();
        landed();
        return;
    }
    // The items fly in the burst's canvas, wherever the start and the counter are drawn.
    const eng::Node* space = acornAnim->node();
    // Both points are converted to the burst's own canvas. The pulse checks the lifetime token
    // itself, since the coins belong to another component and may outlive this one.
    acornAnim->MoveGolds(
        FlightPoint(space, posBegin), FlightTarget(space), coins,
        [this, life] {
            if (!life.expired()) PulseShopStar();
        },
        landed);
}

void MonoUtils::MoveGoldsNew(eng::Vec3 posBegin, int goldEarn, Callback callBack, bool setDownIndicator,
                             VirtualCurrencyFrom virtualCurrencyFrom, VirtualCurrencyValueType virtualCurrencyValueType,
                             const std::string& extendVirtualCurrencyFrom, bool needMoveUp, bool animationHide) {
    // Six icons whatever the amount; the balance has changed by the time this returns.
    CoinBurst(CoinForm::Credit, 6, posBegin, goldEarn, std::move(callBack), setDownIndicator, virtualCurrencyFrom,
              virtualCurrencyValueType, extendVirtualCurrencyFrom, needMoveUp, animationHide);
}

void MonoUtils::MoveGolds(eng::Vec3 posBegin, int goldEarn, Callback callBack, bool setDownIndicator,
                          VirtualCurrencyFrom virtualCurrencyFrom, VirtualCurrencyValueType virtualCurrencyValueType,
                          const std::string& extendVirtualCurrencyFrom, bool needMoveUp, bool animationHide) {
    MoveGoldsNew(posBegin, goldEarn, std::move(callBack), setDownIndicator, virtualCurrencyFrom,
                 virtualCurrencyValueType, extendVirtualCurrencyFrom, needMoveUp, animationHide);
}

void MonoUtils::MoveGoldAndUpdateUI(eng::Vec3 posBegin, int goldEarn, Callback callBack, bool setDownIndicator,
                                    VirtualCurrencyFrom, VirtualCurrencyValueType, const std::string&, bool needMoveUp,
                                    bool animationHide) {
    // Nothing is credited in this form, so the source and value type have no effect and neutral
    // ones are passed on.
    CoinBurst(CoinForm::Relabel, 6, posBegin, goldEarn, std::move(callBack), setDownIndicator,
              VirtualCurrencyFrom::NONE, VirtualCurrencyValueType::GAME, "", needMoveUp, animationHide);
}

void MonoUtils::MoveGoldsAndNotCreditBalance(eng::Vec3 posBegin, int goldEarn, Callback callBack,
                                             bool setDownIndicator, VirtualCurrencyFrom f, VirtualCurrencyValueType v,
                                             const std::string& e, bool needMoveUp, bool animationHide) {
    MoveGoldAndUpdateUI(posBegin, goldEarn, std::move(callBack), setDownIndicator, f, v, e, needMoveUp, animationHide);
}

void MonoUtils::MoveNumGoldAndUpdateUI(eng::Vec3 posBegin, int goldEarn, Callback callBack, bool setDownIndicator,
                                       VirtualCurrencyFrom, VirtualCurrencyValueType, const std::string&,
                                       bool needMoveUp, bool animationHide) {
    // One icon for each coin: goldEarn 12 flies 12 icons. An amount of 0 takes the burst's
    // no-flight path and still reaches the callback.
    CoinBurst(CoinForm::Relabel, goldEarn, posBegin, goldEarn, std::move(callBack), setDownIndicator,
              VirtualCurrencyFrom::NONE, VirtualCurrencyValueType::GAME, "", needMoveUp, animationHide);
}

// --- Icon series ---

eng::Node* MonoUtils::IconTemplate(ItemFly itemFly) const {
    // HINT and COIN have no case of their own and both get the hint template.
    switch (itemFly) {
        case ItemFly::PICKUP: return pickupFly.get();
        case ItemFly::MAGIC_WAND: return magicWandFly.get();
        case ItemFly::BEE: return beeFly.get();
        case ItemFly::SPIN: return spinFly.get();
        case ItemFly::ROCKET: return rocketFly.get();
        default: return hintFly.get();
    }
}

// Starts one world-space icon for the series and the single coins. Only the icon marked last
// credits gold, lowers the indicator and carries the callback, so a series finishes once however
// many icons it has. On arrival the move message reaches the GoldFly component.
void MonoUtils::LaunchIcon(eng::Node* tmpl, const std::string& sprite, eng::Vec2 scal, bool spriteIcon, eng::Vec3 from,
                           eng::Vec3 to, bool last, Callback callBack, bool setDownIndicator,
                           VirtualCurrencyFrom source, VirtualCurrencyValueType valueType, int valueGold) {
    // Copied, not moved, because the same callback is handed to GoldFly further down. Icons before
    // the last one reset it to null.
    callBackGoldFly = last ? callBack : nullptr;
    // Null means the world under the main camera, which is where the copy is placed.
    from = FlightPoint(nullptr, from);
    to = FlightPoint(nullptr, to);
    // Credited at launch, shown on landing (GoldFly raises the labels).
    if (last && valueGold > 0) CurrencyController::CreditBalance(valueGold, source, valueType, "", false);
    // A path through a point to one side of the straight line, which gives the flight its arc.
    eng::Vec3 bulge = CUtils::GetMiddlePoint(from, to, -.4f, 1);
    eng::Node* icon = Copy(tmpl, "ItemFly");
    // Templates may carry their own GoldFly; a bare fallback node gets one here so that the
    // arrival message has a receiver.
    auto* g = icon->GetComponent<GoldFly>();
    if (!g) g = icon->AddComponent<GoldFly>();
    g->Init(valueGold, last, last && setDownIndicator);
    g->virtualCurrencyFrom = source;
    g->virtualCurrencyValueType = valueType;  // the sprite series passes the default
    if (last) g->callBack = std::move(callBack);
    icon->SetPosition(from);
    eng::Vec3 scale(1, 1, 1);
    // Only the sprite form uses the caller's scale and sprite; item templates keep their own
    // picture and start at scale 1.
    if (spriteIcon) {
        scale = eng::Vec3(scal.x, scal.y, 0);
        auto* r = icon->GetComponent<eng::SpriteRenderer>();
        if (!r) r = icon->AddComponent<eng::SpriteRenderer>();
        r->sprite = sprite;
    }
    icon->localScale = scale;
    // The arrival callback holds a handle and not the raw pointer, so an icon destroyed in flight
    // is noticed.
    auto h = icon->handle();
    eng::Tweens::Path(icon, {from, bulge, to}, kFlight).SetEase(eng::Ease::OutSine).OnComplete([h] {
        SendMoveComplete(h);
    });
    // Grows to twice the starting size in the first half of the .6 second flight and keeps it
    // until landing.
    eng::Tweens::Scale(icon, scale * 2.f, .3f).SetEase(eng::Ease::OutSine);
}

void MonoUtils::MoveGolds(ItemFly itemFly, eng::Vec3 posBegin, Callback callBack, int, bool setDownIndicator,
                          VirtualCurrencyFrom virtualCurrencyFrom, VirtualCurrencyValueType virtualCurrencyValueType,
                          bool animationHide) {
    SetIndicatorGold_PlayerUp(animationHide, nullptr);
    eng::Vec3 to = FlightTarget(nullptr);
    // Held by handle since the launches run later, when the template may be gone.
    auto tmpl = eng::Handle<eng::Node>(IconTemplate(itemFly));
    for (int i = 0; i < 3; ++i) {
        bool last = i == 2;
        // Launches at .1, .2 and .3 seconds, so the icons land at about .7, .8 and .9 and the
        // callback belongs to the third. The calls are tied to this component as their target.
        eng::Tweens::DelayedCall(eng::TargetOf(this), .1f * float(i + 1),
                                 [=, this] {
                                     LaunchIcon(tmpl.get(), "", {}, false, posBegin, to, last,
                                                last ? callBack : nullptr, setDownIndicator, virtualCurrencyFrom,
                                                virtualCurrencyValueType);
                                 });
    }
}

void MonoUtils::MoveGolds(const std::string& sprite, eng::Vec3 posBegin, eng::Vec2 scal, Callback callBack, int,
                          bool setDownIndicator, VirtualCurrencyFrom virtualCurrencyFrom) {
    // The indicator slides in and out only over the end-of-level dialog; this form gives the
    // caller no choice.
    SetIndicatorGold_PlayerUp(EndLevelDialogExists(), nullptr);
    eng::Vec3 to = FlightTarget(nullptr);
    auto tmpl = goldFly;
    for (int i = 0; i < 3; ++i) {
        bool last = i == 2;
        eng::Tweens::DelayedCall(eng::TargetOf(this), .1f * float(i + 1), [=, this] {
            LaunchIcon(tmpl.get(), sprite, scal, true, posBegin, to, last, last ? callBack : nullptr,
                       setDownIndicator, virtualCurrencyFrom, VirtualCurrencyValueType::GAME);
        });
    }
}

// Flies to the caller's own end point and never raises or lowers the indicator.
void MonoUtils::CollectBee(int numBee, eng::Vec3 posBegin, eng::Vec3 posEnd, Callback callBack, int,
                           VirtualCurrencyFrom virtualCurrencyFrom) {
    if (numBee <= 0) {
        // Nothing to fly; the caller still gets its completion.
        if (callBack) callBack();
        return;
    }
    auto tmpl = beeFly;
    for (int i = 0; i < numBee; ++i) {
        bool last = i == numBee - 1;
        auto launch = [=, this] {
            LaunchIcon(tmpl.get(), "", {}, false, posBegin, posEnd, last, last ? callBack : nullptr, false,
                       virtualCurrencyFrom, VirtualCurrencyValueType::FREE);
        };
        // The first bee leaves at once and the others follow .1 seconds apart: three bees start at
        // 0, .1 and .2.
        if (i == 0)
            launch();
        else
            eng::Tweens::DelayedCall(eng::TargetOf(this), .1f * float(i), launch);
    }
}

void MonoUtils::MoveButterfly(eng::Vec3 startPos, int value, eng::Node* root, bool endfly) {
    eng::Node* b = Copy(butterFly.get(), "ButterFly");
    auto* bf = b->GetComponent<ButterFly>();
    if (!bf) bf = b->AddComponent<ButterFly>();
    // Without a root the template's own setting is kept.
    if (root) bf->root = root->handle();
    bf->endFly = endfly;
    bf->valueCore = value;
    b->SetPosition(startPos);
    b->localScale = {1, 1, 1};
    // With no target set the butterfly flies to the world origin.
    eng::Vec3 to = posTargetButterFly ? posTargetButterFly->position() : eng::Vec3();
    auto h = b->handle();
    eng::Tweens::Path(b, {startPos, CUtils::GetMiddlePoint(startPos, to, -.4f, 1), to}, kFlight)
        .SetEase(eng::Ease::OutSine)
        .OnComplete([h] { SendMoveComplete(h); });
    eng::Tweens::Scale(b, .7f, .3f).SetEase(eng::Ease::OutSine);
}

// --- Curved moves ---

void MonoUtils::MoveCurve(eng::Node* objectFly, eng::Node* parent, eng::Vec2 posStart, eng::Vec2 posEnd,
                          float startScale, float endScale, int gold, bool endFly, eng::Node* objTransfer, float,
                          float curve, int smooth, bool hasOffset) {
    eng::Vec3 s(posStart), e(posEnd);
    eng::Vec3 bulge = CUtils::GetMiddlePoint(s, e, curve, 1);
    std::vector<eng::Vec3> points = {s, bulge, e};
    // An extra point between the start and the bulge, with half the curve, shapes the first part
    // of the flight. The order must stay start to end, as the path is flown in that order.
    if (hasOffset) points = {s, CUtils::GetMiddlePoint(s, bulge, curve * .5f, 1), bulge, e};
    // Smoothing of 0 or less flies through the raw points.
    if (smooth > 0) points = eng::SmoothPath(points, smooth);
    eng::Node* n = objectFly ? objectFly->Clone(parent) : eng::Node::Create("ObjectFly", parent);
    n->SetActive(true);
    auto* of = n->GetComponent<ObjectFly>();
    if (!of) of = n->AddComponent<ObjectFly>();
    // The arrival handler's data is filled in before the flight starts, so it is complete whenever
    // the message comes.
    of->ObjTransfer = objTransfer ? objTransfer->handle() : eng::Handle<eng::Node>();
    of->EndFly = endFly;
    of->Gold = gold;
    n->SetPosition(points.front());
    n->localScale = {startScale, startScale, 1};
    auto h = n->handle();
    eng::Tweens::Path(n, points, kFlight).SetEase(eng::Ease::OutSine).OnComplete([h] { SendMoveComplete(h); });
    if (endScale != startScale) {
        // The scale change takes longer over longer distances: 12 units give .4 seconds.
        float dist = (e - s).Length();
        eng::Tweens::Scale(n, endScale, dist / 30.f).SetEase(eng::Ease::OutSine);
    }
}

eng::Routine MonoUtils::CurveRoutine(eng::Node* trans, eng::Vec3 end, float time, Callback callBack, float offset,
                                     int dir) {
    // Without a live object there is no flight, but the wait and the callback still happen, so a
    // caller's sequence goes on with the same timing.
    if (trans && !trans->destroyed()) {
        eng::Vec3 p = trans->position();
        auto points = eng::SmoothPath({p, CUtils::GetMiddlePoint(p, end, offset, dir), end}, 8);
        eng::Tweens::Path(trans, points, time).SetEase(eng::Ease::OutSine);
    }
    // The callback follows this clock and not the tween's completion, so it depends on the routine
    // running to its end on this component.
    co_await eng::WaitForSeconds{time};
    if (callBack) callBack();
}

void MonoUtils::MoveCurve(eng::Node* trans, eng::Vec3 endPost, float time, Callback callBack, float deta, int dir) {
    StartRoutine(CurveRoutine(trans, endPost, time, std::move(callBack), deta, dir));
}

eng::Routine MonoUtils::MoveArcheryByPath(eng::Node* tartgetStart, eng::Vec3 tartGetEnd, float time,
                                          Callback callBack, int dir) {
    // Same flight with a fixed, much stronger bend. Nothing moves until the caller starts the
    // returned routine.
    return CurveRoutine(tartgetStart, tartGetEnd, time, std::move(callBack), -2.f, dir);
}

void MonoUtils::MoveOneGold(eng::Vec3 posBegin, int goldValue, Callback callBack,
                            VirtualCurrencyFrom virtualCurrencyFrom,
                            VirtualCurrencyValueType virtualCurrencyValueType) {
    eng::Vec3 to = FlightTarget(nullptr);
    // Marked as last, so this one icon credits the gold at launch and runs the callback. The
    // indicator is left as it is.
    LaunchIcon(goldFly.get(), "coin", {1, 1}, true, posBegin, to, true, std::move(callBack), false, virtualCurrencyFrom,
               virtualCurrencyValueType, goldValue);
}

void MonoUtils::MoveGold(eng::Vec3 posBegin, int goldValue, Callback callBack, VirtualCurrencyFrom virtualCurrencyFrom,
                         VirtualCurrencyValueType virtualCurrencyValueType) {
    // Raised before the launch; passing true for setDownIndicator below asks GoldFly to lower it
    // again.
    SetIndicatorGold_PlayerUp(EndLevelDialogExists(), nullptr);
    eng::Vec3 to = FlightTarget(nullptr);
    LaunchIcon(goldFly.get(), "coin", {1, 1}, true, posBegin, to, true, std::move(callBack), true, virtualCurrencyFrom,
               virtualCurrencyValueType, goldValue);
}

void MonoUtils::MoveCurveBySpeed(eng::Node* trans, eng::Vec3 endPost, float speed, Callback callBack, float deta,
                                 int dir) {
    // A speed of zero or less would never arrive, so it is treated like a missing object: no
    // movement, and the callback at once.
    if (!trans || trans->destroyed() || speed <= 0) {
        if (callBack) callBack();
        return;
    }
    eng::Vec3 p = trans->position();
    auto points = eng::SmoothPath({p, CUtils::GetMiddlePoint(p, endPost, deta, dir), endPost}, 8);
    // The time comes from the length of the smoothed path: 10 units at speed 5 take 2 seconds.
    // Reading and writing go through handles, so steps after the object has gone do nothing.
    auto t = eng::Tweens::PathBySpeed([n = trans->handle()] { return n ? n->position() : eng::Vec3(); },
                                      [n = trans->handle()](eng::Vec3 v) {
                                          if (n) n->SetPosition(v);
                                      },
                                      points, speed)
                 .SetTarget(eng::TargetOf(trans))
                 .SetEase(eng::Ease::OutSine);
    if (callBack) t.OnComplete(std::move(callBack));
}

void MonoUtils::MoveBTF(eng::Node* posStart, eng::Vec3 posEnd, float time, eng::Node*, Callback callBack) {
    // An offset of 0 passed on as the curve, with the callback after the given time as in the
    // other routine-based moves.
    StartRoutine(CurveRoutine(posStart, posEnd, time, std::move(callBack), 0.f, 1));
}

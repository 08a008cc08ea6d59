/*
 * Drives small looping motions and sprite animations in three ways: coroutines that wait between
 * steps, tweens whose completion starts the next one, and repeating or per-frame updates.
 * Components start themselves from Start or OnEnable, and the tween chains go on through handles,
 * so a callback that finds its component gone simply ends the chain. Where a component kills its
 * tweens, it does so by the target they were registered under, so that target and the kill call
 * must stay matched. Missing images, nodes or animators are mostly met by doing nothing.
 */
#include "shell/AnimComponents.h"

#include <algorithm>
#include <cmath>

#include "engine/Clock.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiMetrics.h"
#include "engine/world/LineRenderer.h"
#include "engine/world/SpriteRenderer.h"
#include "foundation/ResolutionFixed3D.h"
#include "foundation/Timer.h"
#include "modes/daily/WinDaily.h"

// ---- turns and clocks ----

void AnimRotate::Start() { StartRoutine(Turn()); }

eng::Routine AnimRotate::Turn() {
    // An empty list would make the modulo below divide by zero.
    if (lstNewRotate.empty()) co_return;
    for (size_t i = 0;; i = (i + 1) % lstNewRotate.size()) {
        node()->localRotation = lstNewRotate[i];
        // `speed` is the wait between angles, so a larger value turns more slowly.
        co_await eng::WaitForSeconds{speed};
    }
}

void RenderClockRealTimeNow::Start() {
    ShowNow();
    InvokeRepeating("ShowNow", 30.f, 30.f, [this] { ShowNow(); });
}

void RenderClockRealTimeNow::ShowNow() {
    eng::DateTime now = eng::Clock::Now();
    // Positive angles turn anticlockwise, hence the subtraction. At 15:40 the hour hand gets 360 -
    // 450 = -90, the same direction as 270 and so three o'clock, and the minute hand gets 360 -
    // 240 = 120.
    if (auto* h = kim_gio.get()) h->localRotation = 360.f - float(now.Hour()) * 30.f;
    if (auto* m = kim_phut.get()) m->localRotation = 360.f - float(now.Minute()) * 6.f;
}

void RandomRotate::Start() { node()->localRotation = float(eng::Random::Range(0, 360)); }

// ---- reels and frames ----

void AnimSprite::Start() { Next(); }

// Slides the current image to the point, then swaps the roles of the two children and calls
// itself. With children A and B and img on B, A is put back at the top, B becomes the first child,
// and A, now second, gets the next sprite and slides next. A missing image, point or sprite list
// ends the reel.
void AnimSprite::Next() {
    eng::Image* image = img.get();
    eng::Node* to = point.get();
    if (!image || !to || sps.empty()) return;
    auto self = eng::HandleOf(this);
    eng::Tweens::Move(image->node(), to->position(), speed * 0.5f).OnComplete([self] {
        AnimSprite* me = self.get();
        if (!me) return;
        me->_count = (me->_count + 1) % int(me->sps.size());
        eng::Node* n = me->node();
        // The picture above goes back to the top, the one that moved becomes the first child
        // and the other one, with the next sprite, slides next.
        if (n->childCount() > 0) n->GetChild(0)->SetLocalPosition({0, 155, 0});
        if (eng::Image* moved = me->img.get()) moved->node()->SetAsFirstSibling();
        if (n->childCount() > 1)
            if (auto* next = n->GetChild(1)->GetComponent<eng::Image>()) {
                // Must follow the reordering above, since child 1 is the other picture only after
                // the moved one has become child 0.
                me->img = eng::HandleOf(next);
                next->sprite = me->sps[size_t(me->_count)];
            }
        me->Next();
    });
}

// The counters restart here, so each enabling plays the whole run and can raise the event again.
void AnimationPlayer::OnEnable() {
    index = 0;
    startStep = 0;
    isCalled = false;
    StartRoutine(Play());
}

eng::Routine AnimationPlayer::Play() {
    while (true) {
        eng::SpriteRenderer* sr = spriteRenderer.get();
        eng::Image* im = img.get();
        // Checked before every frame. A hidden player leaves here without raising onComplete. When
        // both renderers are set, the sprite renderer decides and the image is ignored.
        if (!node()->activeInHierarchy() || (sr && !sr->enabled()) || (!sr && im && !im->enabled())) co_return;
        // The event comes one frame time after the last frame: with stepCall 3 and 0.1 s, frames
        // show at 0, 0.1 and 0.2 s and the event follows at 0.3 s. A stepCall of 0 raises it at
        // once and shows no frame.
        if (startStep >= stepCall) {
            if (!isCalled) {
                isCalled = true;
                onComplete.Raise();
            }
            co_return;
        }
        // Wrapping lets stepCall exceed the list: 10 steps over 4 sprites end on sprite 1.
        if (index < 0 || index >= int(sprites.size())) index = 0;
        if (!sprites.empty()) {
            const std::string& frame = sprites[size_t(index)];
            if (sr) {
                sr->sprite = frame;
            } else if (im) {
                im->sprite = frame;
                // An image draws into its node's rectangle, so the node is resized for frames of
                // differing sizes.
                im->node()->sizeDelta = eng::UiMetrics::SpriteNativeSize(frame);
            }
        }
        // Steps count even with no sprites, so an empty player still reaches its event.
        ++index;
        ++startStep;
        co_await eng::WaitForSeconds{timePerFrame};
    }
}

void RenImg::Start() {
    eng::Vec2 size = node()->sizeDelta;
    eng::Vec2 cell = size / float(kCells);
    for (int i = 0; i < kCells * kCells; ++i) {
        // On a 400 x 400 node a cell is 20 x 20. Cell 45 is column 5, row 2, placed at (100, 40),
        // and its uvRect starts at (0.25, 0.85).
        int col = i % kCells, row = i / kCells;
        eng::Node* n = eng::Node::Create("cell_" + std::to_string(i), node());
        // Anchoring and pivoting at the lower left corner makes the positions below plain offsets
        // from the parent's corner.
        n->anchorMin = n->anchorMax = n->pivot = {0, 0};
        n->sizeDelta = cell;
        n->anchoredPosition = {cell.x * float(col), cell.y * float(row)};
        auto* raw = n->AddComponent<eng::RawImage>();
        raw->texture = texture2D;
        raw->raycastTarget = false;
        // Rows count from the bottom, as the layout lays them out; the picture's from the top.
        raw->uvRect = {float(col) / kCells, float(kCells - 1 - row) / kCells, 1.f / kCells, 1.f / kCells};
    }
}

// ---- pulses and lights ----

void ScaleObject::OnEnable() { Pulse(true); }
void ScaleObject::OnDisable() { eng::Tweens::KillTweensOf(this); }
void ScaleObject::OnDestroy() { eng::Tweens::KillTweensOf(this); }

void ScaleObject::Pulse(bool up) {
    eng::Node* n = node();
    // The goal is relative to the present scale, so from 1 the pulse goes to 1.2 and then back to
    // 1.
    float to = n->localScale.x + (up ? scaleMore : -scaleMore);
    auto self = eng::HandleOf(this);
    // Registered under the component and not the node, which is what lets OnDisable and OnDestroy
    // find it.
    eng::Tweens::Scale(n, to, timeScale).SetTarget(eng::TargetOf(this)).OnComplete([self, up] {
        if (auto* me = self.get()) me->Pulse(!up);
    });
}

void GiftLightEffect::Awake() {
    if (!img) img = eng::HandleOf(node()->GetComponent<eng::Image>());
}

void GiftLightEffect::OnEnable() {
    // Disabling can stop a breath halfway, so the light starts again from full alpha.
    if (auto* i = img.get()) i->color.a = 1;
    Breathe(true);
}

void GiftLightEffect::OnDisable() { eng::Tweens::KillTweensOf(this); }

// Each half takes 0.5 s, and its completion starts the other half with `down` reversed, so a full
// breath lasts one second.
void GiftLightEffect::Breathe(bool down) {
    eng::Image* i = img.get();
    if (!i) return;
    auto self = eng::HandleOf(this);
    eng::Tweens::Float(eng::TargetOf(this), [i] { return i->color.a; }, [i](float a) { i->color.a = a; }, down ? 0.5f : 1.f,
                       0.5f)
        .OnComplete([self, down] {
            if (auto* me = self.get()) me->Breathe(!down);
        });
}

void AnimScale::Start() {
    // Both values are drawn once, so each object keeps its own fixed rhythm and several of them do
    // not pulse in step.
    float delay = eng::Random::Range(minTime, maxTime), period = eng::Random::Range(minTime, maxTime);
    StartRoutine(Loop(delay, period));
}

eng::Routine AnimScale::Loop(float delay, float period) {
    co_await eng::WaitForSeconds{delay};
    while (true) {
        eng::Node* n = node();
        // Read before each pulse and used as the scale to return to. The pulse takes 0.2 s, so the
        // period must stay longer than that or a half-grown scale would be taken as the base.
        eng::Vec3 s = n->localScale;
        eng::Tweens::Sequence(eng::Tweens::Scale(n, {s.x + 0.2f, s.y + 0.2f, s.z + 0.2f}, 0.1f), eng::Tweens::Scale(n, s, 0.1f))
            .SetTarget(eng::TargetOf(n));
        co_await eng::WaitForSeconds{period};
    }
}

void EffectLight::Start() {
    if (auto* l = light.get()) l->SetActive(false);
    InvokeRepeating("Slide", delayStart, repeatRate, [this] { Slide(); });
}

void EffectLight::Slide() {
    eng::Node* l = light.get();
    if (!l) return;
    l->SetActive(true);
    l->anchoredPosition = posStart;
    // Stops a slide still under way when durationMove is longer than repeatRate, so two tweens do
    // not pull at the same x.
    eng::Tweens::KillTweensOf(l);
    // Only x is animated, so the shine keeps the height of posStart.
    eng::Tweens::AnchorPosX(l, posEnd.x, durationMove).SetEase(eng::Ease::Linear);
}

void EffectLight::OnDestroy() {
    // The repeating call holds a bare `this`. The slide is registered under the light node, so it
    // is killed separately.
    CancelInvoke();
    if (auto* l = light.get()) eng::Tweens::KillTweensOf(l);
}

// ---- screens, animators, water ----

void ChangePosNotIpX::Start() {
    // Without a resolution object the screen counts as an ordinary one and the lift applies: y 100
    // with pos_them 30 and cap_so_nhan 2 becomes 160.
    auto* res = ResolutionFixed3D::instance;
    if (res && (res->currRatio == ResolutionFixed3D::Ratio::RatioIphoneX || res->currRatio == ResolutionFixed3D::Ratio::RatioOthers))
        return;
    eng::Vec3 p = node()->localPosition();
    node()->SetLocalPosition({p.x, p.y + pos_them * cap_so_nhan, p.z});
}

void ResetAnimatorToDefault::Awake() {
    if (!_animator) _animator = eng::HandleOf(node()->GetComponent<eng::Animator>());
}

void ResetAnimatorToDefault::ResetToDeafultState() {
    // Rebind puts the animator back to its default state.
    if (auto* a = _animator.get()) a->Rebind();
}

void Water2D::Start() {
    if (!image) image = eng::HandleOf(node()->GetComponent<eng::RawImage>());
}

void Water2D::LateUpdate() {
    eng::RawImage* raw = image.get();
    if (!raw) return;
    float dt = eng::Time::deltaTime;
    // Kept within one turn so the offset never loses precision.
    raw->uvRect.x = std::fmod(raw->uvRect.x + scroll.x * dt, 1.f);
    // fmod keeps the sign, so a negative scroll runs from 0 towards -1 before it wraps. Dropping
    // whole turns does not show on a repeating texture.
    raw->uvRect.y = std::fmod(raw->uvRect.y + scroll.y * dt, 1.f);
}

void RawImageChangeChapter::Start() {
    if (!rawImage) rawImage = eng::HandleOf(node()->GetComponent<eng::RawImage>());
}

// Searching backwards from position 0 can match only at the start of the name, so this is a prefix
// test.
void RawImageChangeChapter::OnDisable() {
    // Snapshots of the screen are registered under a "rt:" name; pictures of the game stay.
    if (auto* raw = rawImage.get(); raw && raw->texture.rfind("rt:", 0) == 0) raw->texture.clear();
}

void AnimationEvents::AnimatiClearLine() {
    if (auto* t = lineRen.get()) t->Clear();
}

void AnimationEvents::ActiveEffect() {
    if (auto* e = effectShow.get()) e->SetActive(true);
    // This component's own node is hidden half a second after the effect appears, even when no
    // effect is assigned.
    Timer::Schedule(this, 0.5f, [this] { OffGift(); });
}

void AnimationEvents::OffGift() { node()->SetActive(false); }

void AnimationEvents::ShowBtnCollect() {
    if (WinDaily::instance) WinDaily::instance->ShowCollectBtn();
}

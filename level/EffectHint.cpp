/*
 * Flies a glowing node along a curve, acts at its landing and then removes the node. Init leads
 * through HintFlight to ShowLetter, which opens the cell; StartEffectExtraWord leads through
 * ExtraWordFlight to ExtraWordHit, which informs the extra-word handler and the play screen. Both
 * share Fly and ScaleTrail. Targets and the effect itself are held by handle across the waits,
 * since any of them may be destroyed in the meantime.
 */
#include "level/EffectHint.h"

#include "engine/tween/NodeTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/world/LineRenderer.h"
#include "foundation/CUtilsGeneral.h"
#include "foundation/MonoUtils.h"
#include "foundation/Sound.h"
#include "level/ExtraWord.h"
#include "level/MainController.h"
#include "modes/MainVipPuzzleController.h"
#include "puzzle/Cell.h"

// Multiplies the widths in place, so it must run once per effect and after the node has its final
// scale. At scale 1.3 a width of 10 becomes 13.
void EffectHint::ScaleTrail() {
    eng::TrailRenderer* trail = trailRenderer.get();
    if (!trail) return;
    trail->node()->anchoredPosition = {0, 0};
    float s = node()->localScale.x;
    trail->startWidth *= s;
    trail->endWidth *= s;
}

// Exactly one branch takes over the callback. The fallback tween bends through a middle point
// computed from the same curve value.
void EffectHint::Fly(eng::Vec3 end, float time, float curve, std::function<void()> done) {
    if (MonoUtils::instance) {
        MonoUtils::instance->MoveCurve(node(), end, time, std::move(done), curve, 1);
        return;
    }
    eng::Vec3 p = node()->position();
    eng::Tweens::Path(node(), {p, CUtils::GetMiddlePoint(p, end, curve, 1), end}, time).OnComplete(std::move(done));
}

void EffectHint::Init(Cell* cell) {
    _cell = eng::HandleOf(cell);
    auto* canvas = node()->GetComponent<eng::Canvas>();
    if (!canvas) canvas = node()->AddComponent<eng::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingLayerName = "EffectOnDialog";
    canvas->sortingOrder = 10;
    StartRoutine(HintFlight());
    ScaleTrail();
}

eng::Routine EffectHint::HintFlight() {
    eng::Node* n = node();
    eng::Tweens::AnchorPosY(n, n->anchoredPosition.y + 200.f, 0.2f);
    // The rise takes 0.2 s, so the node rests for about 0.1 s before it sets off.
    co_await eng::WaitForSeconds{0.3f};
    // Read only after the wait, because the cell may have gone by then.
    Cell* cell = _cell.get();
    if (!cell) {
        HideAndDestroy();
        co_return;
    }
    auto self = eng::HandleOf(this);
    Fly(cell->node()->position(), 0.2f, 0.5f, [self] {
        if (self) self->ShowLetter();
    });
}

// Only the image vanishes at once; the node lives 0.2 s longer. If the cell is gone, the sound and
// the removal still follow.
void EffectHint::ShowLetter() {
    if (auto* img = node()->GetComponent<eng::Image>()) img->SetEnabled(false);
    if (Cell* cell = _cell.get()) {
        cell->ExcuteHint(true);
        cell->CreateEffectStar();
    }
    if (Sound::instance) Sound::instance->Play(Sound::Others::HintHit, 1.f);
    Invoke("Destroy", 0.2f, [this] { node()->Destroy(); });
}

// A null target becomes an empty handle, and the flight then ends after its first pause without
// calling ExtraWordHit.
void EffectHint::StartEffectExtraWord(eng::Node* target) {
    if (eng::TrailRenderer* trail = trailRenderer.get()) trail->time = 0.1f;
    ScaleTrail();
    StartRoutine(ExtraWordFlight(target ? target->handle() : eng::Handle<eng::Node>()));
}

eng::Routine EffectHint::ExtraWordFlight(eng::Handle<eng::Node> target) {
    co_await eng::WaitForSeconds{0.3f};
    if (!target) {
        HideAndDestroy();
        co_return;
    }
    auto self = eng::HandleOf(this);
    Fly(target->position(), 0.5f, -1.f, [self] {
        if (self) self->ExtraWordHit();
    });
    // The word has landed by then; the glow goes out and the effect leaves.
    co_await eng::WaitForSeconds{0.5f};
    // The removal is itself delayed by 0.2 s, which leaves room for a landing callback that comes
    // slightly after this wait.
    HideAndDestroy();
}

void EffectHint::ExtraWordHit() {
    if (ExtraWord::instance) ExtraWord::instance->OnTextMoveToComplete();
    // The ring of whichever play screen is up follows the new count.
    auto follow = [](eng::Image* ring, auto* controller) {
        if (!ring || !controller) return;
        // The holder is the ring's grandparent; it has to be active for the updated ring to be
        // seen.
        if (eng::Node* holder = ring->node()->parent() ? ring->node()->parent()->parent() : nullptr)
            if (!holder->activeSelf()) holder->SetActive(true);
        controller->UpdateExtraWordButton(false);
    };
    if (auto* mc = MainController::instance) follow(mc->extraProgress.get(), mc);
    if (auto* vip = MainVipPuzzleController::instance) follow(vip->extraProgress.get(), vip);
    eng::Node* button = MainController::instance ? MainController::instance->extraWordButton.get()
                        : MainVipPuzzleController::instance ? MainVipPuzzleController::instance->extraWordButton.get()
                                                            : nullptr;
    if (!button) return;
    // Width drives both sides, so the button becomes square, swells to 120 and settles at 100
    // whatever size it had before.
    eng::Tweens::Sequence(eng::Tweens::Float(eng::TargetOf(button), [button] { return button->size().x; },
                                             [button](float v) { button->SetSize({v, v}); }, 120.f, 0.2f),
                          eng::Tweens::Float(eng::TargetOf(button), [button] { return button->size().x; },
                                             [button](float v) { button->SetSize({v, v}); }, 100.f, 0.2f));
}

void EffectHint::HideAndDestroy() {
    if (auto* img = node()->GetComponent<eng::Image>()) img->SetEnabled(false);
    Invoke("Destroy", 0.2f, [this] { node()->Destroy(); });
}

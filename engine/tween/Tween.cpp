/*
 * Forwards calls on a handle to the core it watches through a weak pointer, which it locks anew on
 * each call. The lock also holds the core for the length of that call, so a callback that drops it
 * from the manager can't destroy it halfway. Setters only write fields, which the core reads when
 * it is next stepped; Restart, Complete and Kill run core code and may fire callbacks at once.
 * Sequence calls go through Seq() to the SequenceCore.
 */
#include "engine/tween/Tween.h"

#include <limits>

namespace eng {

bool Tween::IsActive() const {
    auto c = core_.lock();
    return c && c->Alive();
}

bool Tween::IsPlaying() const {
    auto c = core_.lock();
    return c && c->Alive() && c->playing && !c->completed;
}

// Doesn't ask whether the core is alive: a completed tween that was then killed still reads true
// while something holds its core.
bool Tween::IsComplete() const {
    auto c = core_.lock();
    return c && c->completed;
}

// Forms the whole body of a setter; the caller's semicolon ends the `return`. A comma outside
// parentheses in `body` would be taken as a second macro argument.
#define WITH_CORE(body)               \
    if (auto c = core_.lock()) { body; } \
    return *this

// EaseAt prefers a curve over `ease`, so an earlier curve has to go or the new ease would have no
// effect.
Tween& Tween::SetEase(Ease ease) { WITH_CORE(c->ease = ease; c->curve.reset()); }
Tween& Tween::SetEase(EaseCurve curve) { WITH_CORE(c->curve = std::make_shared<const EaseCurve>(std::move(curve))); }
Tween& Tween::SetDelay(float seconds) { WITH_CORE(c->delay = seconds > 0 ? seconds : 0); }
// 0 becomes one loop; a negative count is kept and means endless.
Tween& Tween::SetLoops(int loops, LoopType type) {
    WITH_CORE(c->loops = loops == 0 ? 1 : loops; c->loopType = type);
}
Tween& Tween::SetUnscaled(bool unscaled) { WITH_CORE(c->unscaled = unscaled); }
Tween& Tween::SetAutoKill(bool autoKill) { WITH_CORE(c->autoKill = autoKill); }
Tween& Tween::SetTimeScale(float scale) { WITH_CORE(c->timeScale = scale); }
// A bare id carries no lifetime, so the old token is dropped too; otherwise the tween would still
// die with its previous target.
Tween& Tween::SetTarget(const void* id) { WITH_CORE(c->targetId = id; c->hasTargetLife = false; c->targetLife.reset()); }
Tween& Tween::SetTarget(const void* id, std::weak_ptr<const void> life) {
    WITH_CORE(c->targetId = id; c->targetLife = std::move(life); c->hasTargetLife = true);
}
Tween& Tween::SetTarget(const TweenTarget& t) {
    WITH_CORE(c->targetId = t.id; c->targetLife = t.life; c->hasTargetLife = t.tracked);
}
Tween& Tween::OnStart(Callback fn) { WITH_CORE(c->onStart = std::move(fn)); }
Tween& Tween::OnUpdate(Callback fn) { WITH_CORE(c->onUpdate = std::move(fn)); }
Tween& Tween::OnStepComplete(Callback fn) { WITH_CORE(c->onStepComplete = std::move(fn)); }
Tween& Tween::OnComplete(Callback fn) { WITH_CORE(c->onComplete = std::move(fn)); }
Tween& Tween::OnKill(Callback fn) { WITH_CORE(c->onKill = std::move(fn)); }

#undef WITH_CORE

void Tween::Pause() {
    if (auto c = core_.lock()) c->playing = false;
}

void Tween::Play() {
    if (auto c = core_.lock()) c->playing = true;
}

void Tween::TogglePause() {
    if (auto c = core_.lock()) c->playing = !c->playing;
}

// Also revives a completed tween that was kept with SetAutoKill(false), but never a killed one.
void Tween::Restart() {
    auto c = core_.lock();
    if (!c || !c->Alive()) return;
    c->Rewind();
    c->playing = true;
}

void Tween::Complete() {
    auto c = core_.lock();
    if (!c || !c->Alive()) return;
    c->ForceComplete();
    // A nested tween isn't killed here, because Goto ignores killed cores and its sequence could
    // not step it again.
    if (!c->nested) c->FinishIfDone();
}

void Tween::Kill(bool complete) {
    auto c = core_.lock();
    if (!c || c->killed) return;
    // If OnComplete kills the tween itself, the Kill below returns early and OnKill still fires
    // once.
    if (complete) c->ForceComplete();
    c->Kill();
}

float Tween::Duration(bool withLoops) const {
    auto c = core_.lock();
    if (!c) return 0;
    // Infinity for endless loops; without loops it is one pass and leaves out the delay.
    return withLoops ? float(c->FullDuration()) : c->duration;
}

float Tween::Elapsed() const {
    auto c = core_.lock();
    return c ? float(c->position) : 0;
}

int Tween::CompletedLoops() const {
    auto c = core_.lock();
    return c ? c->completedLoops : 0;
}

const void* Tween::Target() const {
    auto c = core_.lock();
    return c ? c->targetId : nullptr;
}

// The cast is unchecked. It holds because the constructor that takes a core accepts only a
// SequenceCore.
std::shared_ptr<SequenceCore> Sequence::Seq() const { return std::static_pointer_cast<SequenceCore>(core_.lock()); }

Sequence& Sequence::Append(const Tween& t) {
    if (auto s = Seq()) s->Append(t.Core());
    return *this;
}

Sequence& Sequence::Join(const Tween& t) {
    if (auto s = Seq()) s->Join(t.Core());
    return *this;
}

Sequence& Sequence::Insert(float at, const Tween& t) {
    if (auto s = Seq()) s->Insert(at, t.Core());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto s = Seq()) s->AppendInterval(seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (auto s = Seq()) s->PrependInterval(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(Callback fn) {
    // Uses the duration at the time of the call: after 2 seconds of tweens the callback sits at 2,
    // and later appends don't move it.
    if (auto s = Seq()) s->InsertCallback(s->duration, std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float at, Callback fn) {
    if (auto s = Seq()) s->InsertCallback(at, std::move(fn));
    return *this;
}

}  // namespace eng

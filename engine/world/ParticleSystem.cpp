/*
 * Emits, moves and retires particles for one emitter. Play, Stop and Pause only set flags and
 * timers; Simulate does the work each frame, first ageing the living particles, then emitting new
 * ones if the system is still emitting. Bursts and the steady rate both end in Spawn, which draws
 * every random value from the system's own generator. An emitter that has run its course counts as
 * playing until its last particle is gone.
 */
#include "engine/world/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"

namespace eng {

std::vector<ParticleSystem*> ParticleSystem::Systems(bool withChildren) {
    if (!withChildren) return {this};
    return node()->GetComponentsInChildren<ParticleSystem>(true);
}

float ParticleSystem::Random01() {
    // xorshift32: deterministic per seed, so tests and replays see the same sparks
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits over 2^24 fit a float exactly and stay below 1: the largest result is
    // 16777215 / 16777216.
    return float(rng_ >> 8) / float(1u << 24);
}

std::shared_ptr<Component> ParticleSystem::Clone() const {
    auto c = std::make_shared<ParticleSystem>(*this);
    c->particles_.clear();
    // The copy must start stopped: with playing_ carried over, Play would skip it and never reset
    // its timers.
    c->playing_ = c->paused_ = c->emitting_ = false;
    c->time_ = c->delayLeft_ = c->emitCarry_ = 0;
    c->burstFired_.clear();
    return c;
}

void ParticleSystem::Awake() {
    // Zero would stay zero through every xorshift step, so each draw would be 0. Play(false)
    // suffices below because every child system wakes by itself.
    rng_ = randomSeed ? randomSeed : 1;
    if (playOnAwake) Play(false);
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* s : Systems(withChildren)) {
        // A paused system resumes where it was, and one already running is left alone. Only a
        // stopped one starts again from time 0.
        if (s->paused_) {
            s->paused_ = false;
            continue;
        }
        if (s->playing_) continue;
        s->playing_ = s->emitting_ = true;
        s->time_ = 0;
        s->delayLeft_ = s->startDelay;
        s->emitCarry_ = 0;
        s->burstFired_.assign(s->bursts.size(), 0);
    }
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    for (ParticleSystem* s : Systems(withChildren)) {
        // Particles left alive go on moving and ageing, even if the system was paused, because
        // Simulate handles them before it looks at playing_.
        s->playing_ = s->emitting_ = s->paused_ = false;
        if (behavior == StopBehavior::StopEmittingAndClear) s->particles_.clear();
    }
}

void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* s : Systems(withChildren))
        if (s->playing_) s->paused_ = true;
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* s : Systems(withChildren)) s->particles_.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Spawn() {
    if (int(particles_.size()) >= maxParticles) return;
    Particle p;
    // The square root spreads particles evenly over the disc: a draw of .25 gives half the radius,
    // so a quarter of them fall in the inner quarter of the area.
    float a = Random01() * 2 * kPi, r = shapeRadius * std::sqrt(Random01());
    Vec2 local{std::cos(a) * r, std::sin(a) * r};
    // The arc is centred on the direction: direction 90 with arc 60 gives headings from 60 up to
    // 120 degrees.
    float dir = (emitDirection + (Random01() - .5f) * emitArc) * kDeg2Rad;
    Vec2 v = Vec2{std::cos(dir), std::sin(dir)} * Sample(startSpeed);
    if (simulationSpace == SimulationSpace::World) {
        // The node's transform is applied once, at birth, so a node that moves later leaves these
        // particles behind.
        Affine m = node()->WorldMatrix();
        p.position = m.Apply(local);
        p.velocity = m.ApplyVector(v);
    } else {
        p.position = local;
        p.velocity = v;
    }
    // Kept above zero so that age / lifetime is always defined.
    p.lifetime = std::max(1e-3f, Sample(startLifetime));
    p.size = Sample(startSize);
    p.rotation = Sample(startRotation);
    p.color = Color::Lerp(startColor.a, startColor.b, Random01());
    particles_.push_back(p);
}

void ParticleSystem::Update() { Simulate(useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime); }

void ParticleSystem::Simulate(float dt) {
    if (paused_ || dt <= 0) return;
    // Move and age what is alive.
    Vec2 g{0, -9.81f * gravityModifier};
    if (simulationSpace == SimulationSpace::Local) {
        // gravity points down in the world whatever the node's rotation
        Affine inv = node()->WorldMatrix().Inverse();
        g = inv.ApplyVector(g);
    }
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;  // a finished one-shot
    if (!playing_ || !emitting_) return;
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return;
        // Only the time past the delay counts: with .1 left and a step of .25, emission starts
        // with .15.
        dt = -delayLeft_;
        delayLeft_ = 0;
    }
    float from = time_, to = time_ + dt;
    float end = std::min(to, duration);
    // Bursts whose time falls in (from, to], the first at time 0 included. Bursts may be added
    // while the system already plays: new ones start unfired.
    if (burstFired_.size() < bursts.size()) burstFired_.resize(bursts.size(), 0);
    for (size_t i = 0; i < bursts.size(); ++i) {
        const Burst& b = bursts[i];
        // Zero or fewer cycles means repeating until the duration ends. The .01 floor on the
        // interval below keeps such a burst from firing all its repeats in one step.
        int cycles = b.cycles <= 0 ? 1 << 20 : b.cycles;
        while (burstFired_[i] < cycles) {
            float t = b.time + burstFired_[i] * std::max(.01f, b.repeatInterval);
            if (t > end || t > duration) break;
            Emit(b.count);
            ++burstFired_[i];
        }
    }
    // Steady emission, carrying fractions between frames.
    emitCarry_ += rateOverTime * std::max(0.f, end - from);
    int n = int(emitCarry_);
    emitCarry_ -= float(n);
    Emit(n);
    time_ = to;
    if (time_ >= duration) {
        if (looping) {
            time_ = std::fmod(time_, std::max(duration, 1e-3f));
            // A burst that falls in the overshoot is not lost: with duration 5, time 5.1 wraps to
            // .1 and a burst at .05 fires on the next step.
            burstFired_.assign(bursts.size(), 0);
        } else {
            emitting_ = false;  // still playing until the last particle dies
            if (particles_.empty()) playing_ = false;
        }
    }
}

}  // namespace eng

// Simple particle emitter: bursts and a steady rate, start lifetime, speed, size and colour
// ranges, gravity, world or local simulation; drawn as circles or squares that fade out.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Math.h"
#include "engine/world/WorldRenderer.h"

namespace eng {

struct MinMax {
    float min = 0, max = 0;
    MinMax() = default;
    MinMax(float v) : min(v), max(v) {}
    MinMax(float a, float b) : min(a), max(b) {}
};

struct MinMaxColor {
    Color a = Color::White(), b = Color::White();
    MinMaxColor() = default;
    MinMaxColor(Color c) : a(c), b(c) {}
    MinMaxColor(Color x, Color y) : a(x), b(y) {}
};

class ParticleSystem : public Cloneable<ParticleSystem, WorldRenderer> {
public:
    enum class SimulationSpace { Local, World };
    enum class Shape { Circle, Square };
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };
    struct Burst {
        float time = 0;
        int count = 10;
        int cycles = 1;
        float repeatInterval = .01f;
    };
    struct Particle {
        Vec2 position, velocity;
        float age = 0, lifetime = 1, size = 1, rotation = 0;
        Color color;
    };

    // Main.
    float duration = 5;
    bool looping = true;
    bool playOnAwake = true;
    float startDelay = 0;
    MinMax startLifetime{5};
    MinMax startSpeed{5};
    MinMax startSize{1};
    MinMax startRotation{0};
    MinMaxColor startColor;
    float gravityModifier = 0;  // 1 = 9.81 units/s² downwards
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 1000;
    bool useUnscaledTime = false;
    // Emission.
    float rateOverTime = 10;
    std::vector<Burst> bursts;
    // Shape: spawn within a circle, heading within an arc around a direction.
    float shapeRadius = 0;
    float emitDirection = 90;  // degrees, 90 = up
    float emitArc = 360;       // degrees of spread
    // Over lifetime (t = age / lifetime).
    bool fadeOut = true;
    float endSizeMultiplier = 1;
    std::function<Color(float t)> colorOverLifetime;  // multiplies the start colour when set
    Shape shape = Shape::Circle;
    uint32_t randomSeed = 1;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Emit(int count);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && particles_.empty(); }
    bool isEmitting() const { return playing_ && emitting_; }
    bool IsAlive() const { return isPlaying() || !particles_.empty(); }
    int particleCount() const { return int(particles_.size()); }
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }

    // Advances the simulation (normally every frame).
    void Simulate(float dt);

    void Draw(UiDrawContext&) const override;
    std::string TypeName() const override { return "ParticleSystem"; }
    // Copies the settings, not the particles or the playing state.
    std::shared_ptr<Component> Clone() const override;

protected:
    void Awake() override;
    void Update() override;

private:
    std::vector<ParticleSystem*> Systems(bool withChildren);
    float Random01();
    float Sample(const MinMax& m) { return Lerp(m.min, m.max, Random01()); }
    void Spawn();

    std::vector<Particle> particles_;
    bool playing_ = false, paused_ = false, emitting_ = false;
    float time_ = 0;      // within the current cycle
    float delayLeft_ = 0;
    float emitCarry_ = 0;
    std::vector<int> burstFired_;
    uint32_t rng_ = 1;
};

}  // namespace eng

// The ambient effects a background carries (birds, drifting clouds, light rays, water), which the
// background controller switches on, recolours, moves between sorting orders and fades out.
#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"

namespace eng {
class Canvas;
class ParticleSystem;
}  // namespace eng

// Marks an object as a background effect; no behaviour.
class BackgroundEffect : public eng::Component {
public:
    std::string TypeName() const override { return "BackgroundEffect"; }
};

class EffectShowAbove : public eng::Component {
public:
    void Show(eng::Canvas*) {}
    std::string TypeName() const override { return "EffectShowAbove"; }
};

// One bird at a time, chosen at random, then a pause (5 to 10 s on home) before the next.
class BirdEffectController : public eng::Component {
public:
    std::vector<eng::Handle<eng::ParticleSystem>> birdParticles;
    double timeStart = 0;
    int index = 0;
    bool firstShow = false;
    float min = 5, max = 10;
    // The pause drawn for the running bird and the fully transparent key of the last fade.
    float lastPause = 0, lastFadeKey = 0;

    void ShowEffect();
    void OffEffect();
    void ChangeLayerEffect(bool up);
    std::string TypeName() const override { return "BirdEffectController"; }

protected:
    void OnEnable() override { ShowEffect(); }
    void OnDestroy() override;
};

// Four clouds drifting to a target x: the first two cross once from their places and then loop
// from the third's place, the other two loop from their own places.
class CloudEffect : public eng::Component {
public:
    eng::Handle<eng::Node> cloud_1, cloud_2, cloud_3, cloud_4, target;
    eng::Color color = eng::Color::White();
    bool isEffectBackground = true;
    eng::Vec2 origin;

    void Init();
    void Move(eng::Node* cloud, float seconds, float delay, bool first);
    void ChangeColor(eng::Color c);
    std::string TypeName() const override { return "CloudEffect"; }

protected:
    void Start() override;
};

class GodRayController : public eng::Component {
public:
    eng::Color color = eng::Color::White();
    float size = 1;
    eng::Handle<eng::ParticleSystem> particleSystem;
    eng::Color tint{1, 1, 1, 1};  // the renderer's tint, faded out by OffEffect

    void SetColor(eng::Color c);
    void OffEffect();
    std::string TypeName() const override { return "GodRayController"; }

protected:
    void Awake() override;
    void Start() override { SetColor(color); }
};

class WaterEffectController : public eng::Component {
public:
    eng::Handle<eng::Node> waterObject;
    eng::Handle<eng::Canvas> canvas;
    // Where the next background's renderer stands (local), when the background controller has one.
    static inline std::function<std::optional<eng::Vec3>()> nextBackgroundLocalPosition;

    void SetPosition(float x, float y);
    void ChangeLayerEffect(bool up);
    std::string TypeName() const override { return "WaterEffectController"; }

protected:
    void Start() override;
};

/*
 * Runs a background's ambient motion with particle systems, tweens and timers. Birds and clouds
 * keep themselves going: a bird's start schedules the next one, and a cloud's finished crossing
 * starts another. Fading is done through colour functions that the particle systems evaluate, so
 * OffEffect changes colours and does not stop the particles. Callbacks run later than the code
 * that sets them up, which is why the bird timer is cancelled on destroy and the cloud callback
 * checks that its objects still exist.
 */
#include "shell/AmbientEffects.h"

#include <algorithm>

#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/world/ParticleSystem.h"
#include "foundation/ConfigController.h"
#include "foundation/Timer.h"
#include "level/MainController.h"
#include "shell/BackGroundController.h"
#include "shell/HomeController.h"

void BirdEffectController::ShowEffect() {
    if (birdParticles.empty()) return;
    // Away from home there is no pause. On home, a draw of 6 with a bird lasting 8 s puts the next
    // bird 14 s after this one starts.
    lastPause = HomeController::instance ? eng::Random::Range(min, max) : 0.f;
    eng::Rng fresh(eng::Random::Shared().Next());
    index = fresh.Range(0, int(birdParticles.size()));
    // The very first level always starts with the first bird.
    bool firstLevel = MainController::instance && ConfigController::instance && ConfigController::instance->GetLevelCurrent() == 0;
    // firstShow latches, so the fixed choice is made at most once per component and later birds
    // stay random even on that level.
    if (!firstShow && firstLevel) {
        index = 0;
        firstShow = true;
    }
    eng::ParticleSystem* bird = birdParticles[size_t(index)].get();
    if (!bird) return;
    // Removes the fade a previous OffEffect may have left, which would make the replayed bird
    // transparent from its key onwards.
    bird->colorOverLifetime = nullptr;
    bird->Play();
    timeStart = eng::Time::time;
    Timer::Schedule(this, lastPause + bird->duration, [this] { ShowEffect(); });
}

// The scheduled callback holds a bare `this`, so it must not outlive the component.
void BirdEffectController::OnDestroy() { Timer::StopSchedule(this); }

void BirdEffectController::OffEffect() {
    if (index < 0 || index >= int(birdParticles.size())) return;
    eng::ParticleSystem* bird = birdParticles[size_t(index)].get();
    if (!bird) return;
    float lifetime = std::max(bird->startLifetime.max, 1e-3f);
    // The key is half the elapsed time as a share of the longest lifetime. With a lifetime of 4 s
    // and 2 s elapsed it is 0.25, so a particle at t = 0.125 has alpha 0.5. From 8 s on it stays
    // at 1. The lower bound on the lifetime avoids a division by zero.
    float key = std::clamp(float(eng::Time::time - timeStart) * 0.5f / lifetime, 0.f, 1.f);
    lastFadeKey = key;
    // White all along; alpha from 1 at the start down to 0 at `key`, then 0.
    bird->colorOverLifetime = [key](float t) {
        // Testing key first keeps a key of 0 away from the division.
        float a = key <= 0 ? 0.f : t >= key ? 0.f : 1.f - t / key;
        return eng::Color{1, 1, 1, a};
    };
}

void BirdEffectController::ChangeLayerEffect(bool up) {
    for (auto& h : birdParticles)
        if (auto* p = h.get()) p->sortingOrder = up ? 10 : 6;
}

void CloudEffect::Start() {
    if (isEffectBackground && BackGroundController::Instance)
        if (auto* c = node()->GetComponentInChildren<eng::Canvas>(true)) c->worldCamera = BackGroundController::Instance->camMain;
    Init();
}

void CloudEffect::Init() {
    float d = isEffectBackground ? 5.f : 0.f;
    Move(cloud_1.get(), 200, 0, true);
    Move(cloud_2.get(), 250, d, true);
    Move(cloud_3.get(), 300, d, false);
    Move(cloud_4.get(), 350, d, false);
    // Setting this after the Move calls is in time, because their callbacks read the member only
    // when a crossing completes.
    if (cloud_3) origin = cloud_3->anchoredPosition;
    if (isEffectBackground) ChangeColor(color);
}

void CloudEffect::Move(eng::Node* cloud, float seconds, float delay, bool first) {
    if (!cloud || !target) return;
    // Calling Init again therefore replaces a cloud's running crossing and does not add a second
    // one.
    eng::Tweens::KillTweensOf(cloud);
    // Read anew on every pass. After a first crossing the cloud already stands at origin, so from
    // then on `from` equals origin and the loop stays there.
    eng::Vec2 from = cloud->anchoredPosition;
    eng::Handle<eng::Node> h = cloud->handle();
    std::weak_ptr<const void> alive = lifetime();
    eng::Tweens::AnchorPosX(cloud, target->anchoredPosition.x, seconds)
        .SetDelay(delay)
        .SetEase(eng::Ease::Linear)
        .OnComplete([this, alive, h, seconds, delay, first, from] {
            eng::Node* c = h.get();
            // Both the component and the cloud can be gone by now, so this comes before `origin`
            // or the cloud is touched.
            if (alive.expired() || !c) return;
            // A first crossing starts over from the origin; a loop from where it began.
            c->anchoredPosition = first ? origin : from;
            Move(c, seconds, delay, false);
        });
}

void CloudEffect::ChangeColor(eng::Color c) {
    for (auto* h : {&cloud_1, &cloud_2, &cloud_3, &cloud_4})
        if (eng::Node* cloud = h->get())
            for (auto* img : cloud->GetComponentsInChildren<eng::Image>(true)) img->color = c;
}

void GodRayController::Awake() {
    if (!particleSystem) particleSystem = eng::HandleOf(node()->GetComponent<eng::ParticleSystem>());
    // The function reads tint at each evaluation, so a running fade shows without being assigned
    // again. SetColor works on the start colour instead, and neither overwrites the other.
    if (auto* p = particleSystem.get()) p->colorOverLifetime = [this](float) { return tint; };
}

void GodRayController::SetColor(eng::Color c) {
    if (auto* p = particleSystem.get()) p->startColor = eng::MinMaxColor(c);
}

void GodRayController::OffEffect() {
    if (!particleSystem) return;
    eng::Tweens::ColorTo(eng::TargetOf(this), [this] { return tint; }, [this](eng::Color c) { tint = c; },
                         eng::Color{0, 0, 0, 0}, 0.2f);
}

void WaterEffectController::Start() {
    if (auto* c = canvas.get(); c && BackGroundController::Instance) c->worldCamera = BackGroundController::Instance->camMain;
}

void WaterEffectController::SetPosition(float x, float y) {
    if (auto* w = waterObject.get()) w->anchoredPosition = {x, y};
}

void WaterEffectController::ChangeLayerEffect(bool up) {
    eng::Node* w = waterObject.get();
    if (!w) return;
    if (up) {
        w->SetParent(nullptr, true);
        if (nextBackgroundLocalPosition)
            if (auto p = nextBackgroundLocalPosition()) w->SetLocalPosition(*p);
        return;
    }
    // The height is read before the parent changes and is the one coordinate kept: (3, -2, 1) ends
    // as (0, -2, 0) under this node.
    float y = w->localPosition().y;
    w->SetParent(node(), false);
    w->SetLocalPosition({0, y, 0});
}

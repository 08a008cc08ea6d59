#include "shell/MoveAcornAnim.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/Random.h"
#include "engine/tween/NodeTweens.h"
#include "engine/world/SpriteRenderer.h"

void MoveAcornAnim::MoveGolds(eng::Vec3 fromPosition, eng::Vec3 toPosition, int numAcornsPram,
                              std::function<void()> onMoveItemEnded, std::function<void()> onMoveItemsDone) {
    if (numAcornsPram <= 0) return;
    auto left = std::make_shared<int>(numAcornsPram);
    auto life = lifetime();
    float at = 0, gap = firstGap;
    for (int i = 0; i < numAcornsPram; ++i) {
        eng::Node* coin = eng::Node::Create("CoinFly");
        coin->AddComponent<eng::SpriteRenderer>()->sprite = coinSprite;
        coin->SetPosition(fromPosition);
        coin->localScale = {0, 0, 1};
        float angle = eng::Random::Range(0.f, 6.2831853f);
        float dist = eng::Random::Range(2.f, 4.f);
        float scale = eng::Random::Range(.4f, 1.f);
        eng::Vec3 burst = fromPosition + eng::Vec3(std::cos(angle) * dist, std::sin(angle) * dist, 0);
        ++inFlight_;
        eng::Handle<eng::Node> h = coin->handle();
        auto arrive = [this, life, h, left, onMoveItemEnded, onMoveItemsDone] {
            if (h) h->Destroy();
            if (life.expired()) return;
            --inFlight_;
            if (onMoveItemEnded) onMoveItemEnded();
            if (--*left == 0 && onMoveItemsDone) onMoveItemsDone();
        };
        eng::Tweens::Sequence(
            eng::Tweens::Together(eng::Tweens::Move(coin, burst, burstTime).SetEase(eng::Ease::OutSine),
                                  eng::Tweens::Scale(coin, scale, burstTime).SetEase(eng::Ease::OutSine)),
            eng::Tweens::Move(coin, toPosition, flyTime).SetEase(eng::Ease::InSine))
            .SetDelay(at)
            .SetTarget(eng::TargetOf(coin))
            .OnComplete(arrive);
        at += gap;
        gap = std::max(.01f, gap * .95f);
    }
}

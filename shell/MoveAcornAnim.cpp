/*
 * Runs reward bursts as flights of two legs. MoveAcorn packs a burst's end points and callbacks
 * into a shared Flight and starts the Play routine, which spawns the items one by one and tweens
 * each to a point on a ring; EndBurst then sends it on to the target. The routine and the tween
 * callbacks hold the Flight, so it lives until the last of them lets go. The current durations and
 * delay sit in the component instead, and Play resets them whenever a burst begins.
 */
#include "shell/MoveAcornAnim.h"

#include <algorithm>
#include <cmath>

#include "engine/Random.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/world/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "foundation/CUtilsCollections.h"
#include "foundation/UiKit.h"

namespace {
constexpr float kTwoPi = 6.28318531f;

// The items are drawn in the component's canvas: world positions there are the overlay's.
eng::Node* DefaultCoin(eng::Node* parent) {
    eng::Node* n = UiKit::Box("CoinFly", parent, {64, 64});
    UiKit::AddImage(n, "coin")->raycastTarget = false;
    n->AddComponent<FlyingCoin>();
    return n;
}

eng::Node* DefaultLight(eng::Node* parent) {
    eng::Node* n = UiKit::Box("StartLight", parent, {320, 320});
    UiKit::AddImage(n, "glow", eng::Color{1, 0.92f, 0.55f, 0.9f})->raycastTarget = false;
    n->SetAsFirstSibling();
    return n;
}
}  // namespace

void FlyingCoin::OnMoveComplete() {
    eng::Node* n = node();
    // The end of the shrink goes through a handle, since the coin may already be destroyed by
    // then.
    eng::Tweens::Scale(n, 0.f, 0.08f).OnComplete([h = n->handle()] {
        if (h) h->Destroy();
    });
}

struct MoveAcornAnim::Flight {
    eng::Vec3 from, to;
    int n = 0;
    std::vector<eng::Vec3> burst;
    eng::Handle<eng::Node> light;
    Callback itemCallback, callBack;
    ItemCallback onItemInited, onItemStage1Ended;
};

void MoveAcornAnim::Start() {
    curStage1Duration = stage1Duration;
    curStage2Duration = stage2Duration;
    curDelayTime = delayTime;
}

// With a world scale of 0.01 and radii 2 and 4, the inner point lies 0.02 from the start and the
// random stretch adds 0 to 0.02 in the same direction. An outer radius below the inner one adds
// nothing.
eng::Vec3 MoveAcornAnim::GetOuterTargetPosition(eng::Vec3 startPosition, float rdAngle) const {
    // The radii are in the component's own units (a canvas's pixels), the positions in the world.
    const float unit = std::abs(node()->lossyScale().x);
    eng::Vec3 dir{std::cos(rdAngle), std::sin(rdAngle), 0};
    eng::Vec3 inner = startPosition + dir * (innerRadius * unit);
    eng::Vec3 away = inner - startPosition;
    float len = away.Length();
    // A zero inner radius or scale leaves no direction, and the division by len below would be by
    // zero.
    if (len < 1e-5f) return inner;
    return inner + away * (eng::Random::Range(0.f, std::max(0.f, outerRadius - innerRadius)) * unit / len);
}

void MoveAcornAnim::GenerateRandomAcornPositions(eng::Vec3 fromPosition, std::vector<eng::Vec3>& list) const {
    const int n = numAcorns, p = std::max(1, numAcornInAPhase);
    // Number of items in whole phases: 20 items in phases of 6 give 18, and the 2 left over divide
    // the circle into halves instead of sixths.
    const int full = p * (n / p);
    list.clear();
    for (int i = 0; i < n; ++i) {
        int sectors = i < full ? p : n % p;
        float a = kTwoPi / float(sectors);
        // The jitter is at most a quarter sector either way, so neighbouring sectors keep their
        // points at least half a sector apart.
        float angle = a * float(i % p) + eng::Random::Range(-a / 4, a / 4);
        list.push_back(GetOuterTargetPosition(fromPosition, angle));
    }
    // Each phase's points in a new order, so neighbours do not leave one after the other.
    for (int s = 0; s < n; s += p) CUtils::Shuffle(list, s, n - 1);
}

eng::Node* MoveAcornAnim::SpawnFlyAcorn(eng::Vec3 fromPosition) {
    // A factory that returns null is not replaced by the default coin; Play deals with the null.
    eng::Node* item = flyingItem ? flyingItem(node()) : DefaultCoin(node());
    if (!item) return nullptr;
    item->SetPosition(fromPosition);
    // Starts at zero size, and Play's scale tween grows it on the way out to the ring.
    item->localScale = {0, 0, 1};
    return item;
}

void MoveAcornAnim::MoveAcorn(eng::Vec3 fromPosition, eng::Vec3 toPosition, int numAcornsPram, Callback itemCallback,
                              Callback callBack, ItemCallback onItemInited, ItemCallback onItemStage1Ended) {
    // A count below one starts nothing and calls neither callback.
    if (numAcornsPram < 1) return;
    auto f = std::make_shared<Flight>();
    f->from = {fromPosition.x, fromPosition.y, 0};
    f->to = {toPosition.x, toPosition.y, 0};
    f->n = numAcornsPram;
    f->itemCallback = std::move(itemCallback);
    f->callBack = std::move(callBack);
    f->onItemInited = std::move(onItemInited);
    f->onItemStage1Ended = std::move(onItemStage1Ended);
    inFlight_ += numAcornsPram;  // counted from the start, each until it lands
    StartRoutine(Play(std::move(f)));
}

void MoveAcornAnim::MoveGolds(eng::Vec3 fromPosition, eng::Vec3 toPosition, int numAcornsPram, Callback onMoveItemEnded,
                              Callback onMoveItemsDone) {
    MoveAcorn(fromPosition, toPosition, numAcornsPram, std::move(onMoveItemEnded), std::move(onMoveItemsDone), {},
              [](eng::Node* item) {
                  if (auto* ps = item ? item->GetComponent<eng::ParticleSystem>() : nullptr) ps->Play();
              });
}

void MoveAcornAnim::BtnPlay2() {
    if (auto* target = targetTransform.get()) MoveAcorn(node()->position(), target->position(), numAcorns);
}

eng::Routine MoveAcornAnim::Play(std::shared_ptr<Flight> f) {
    curDelayTime = delayTime;
    curStage1Duration = stage1Duration;
    curStage2Duration = stage2Duration;
    // GenerateRandomAcornPositions sizes its list by numAcorns, so the burst's own count must be
    // stored first; the loop below indexes the list up to n - 1.
    numAcorns = f->n;
    if (eng::Node* light = startLight ? startLight(node()) : DefaultLight(node())) {
        light->SetPosition(f->from);
        light->localScale = {0.5f, 0.5f, 1};
        f->light = light->handle();
    }
    GenerateRandomAcornPositions(f->from, f->burst);
    const int n = f->n, p = std::max(1, numAcornInAPhase);
    int spawned = 0;
    for (int i = 0; i < n; ++i) {
        // Looked up again for each item, because the light may disappear during the waits.
        if (eng::Node* light = f->light.get())
            eng::Tweens::Scale(light, 0.5f + 0.5f * float(i) / float(n), curDelayTime);
        const bool fullPhase = i + 1 <= p * (n / p);
        const int phaseSize = fullPhase ? p : n % p;
        eng::Node* item = SpawnFlyAcorn(f->from);
        if (!item) {
            // Nothing to fly: this one counts as landed.
            --inFlight_;
            if (f->itemCallback) f->itemCallback();
            if (i == n - 1 && f->callBack) f->callBack();
        } else {
            if (f->onItemInited) f->onItemInited(item);
            eng::Handle<eng::Node> h = item->handle();
            auto life = lifetime();
            eng::Tweens::Scale(item, eng::Random::Range(minScale, maxScale), curStage1Duration);
            eng::Tweens::Move(item, f->burst[size_t(i)], curStage1Duration)
                .SetEase(eng::Ease::OutSine)
                .OnComplete([this, life, f, h, i, phaseSize, fullPhase] {
                    // EndBurst uses the component's members, so it is skipped once the component
                    // is gone.
                    if (!life.expired()) EndBurst(f, h, i, phaseSize, fullPhase);
                });
        }
        // From 0.02 the gap shrinks to 0.019, then 0.01805, and stays at 0.01 from the fourteenth
        // step on.
        curDelayTime = std::max(curDelayTime * 0.95f, 0.01f);
        if (i == n - 1) break;
        co_await eng::WaitForSeconds{curDelayTime};
        // With the defaults and 20 items, stage one runs at 0.3, 0.28, 0.26 and 0.24. EndBurst
        // reads the stage two value when an item reaches the ring, so that item may get a later
        // phase's speed.
        if (++spawned % p == 0) {
            curStage1Duration = std::max(0.01f, curStage1Duration - decreaseTimeAmountAfterEachPhase);
            curStage2Duration = std::max(0.01f, curStage2Duration - decreaseTimeAmountAfterEachPhase);
        }
    }
}

void MoveAcornAnim::EndBurst(const std::shared_ptr<Flight>& f, eng::Handle<eng::Node> h, int i, int phaseSize, bool fullPhase) {
    eng::Node* item = h.get();
    if (f->onItemStage1Ended) f->onItemStage1Ended(item);
    if (i == f->n - 1)
        if (eng::Node* light = f->light.get())
            if (auto* img = light->GetComponent<eng::Image>())
                eng::Tweens::Float(eng::TargetOf(img), [img] { return img->color.a; }, [img](float a) { img->color.a = a; }, 0,
                                   stage2Duration * 0.5f)
                    .OnComplete([l = f->light] {
                        if (l) l->Destroy();
                    });
    auto life = lifetime();
    auto arrive = [this, life, f, h, i] {
        // Only the counter needs a living component; the callbacks belong to the Flight and run
        // regardless.
        if (!life.expired()) --inFlight_;
        if (f->itemCallback) f->itemCallback();
        if (i == f->n - 1 && f->callBack) f->callBack();
        // The callbacks may have destroyed the item, hence the new lookup. OnMoveComplete comes
        // last because it may remove the item.
        if (eng::Node* it = h.get())
            for (auto* c : it->GetComponents<eng::Component>())
                if (auto* m = dynamic_cast<IMoveableObject*>(c)) m->OnMoveComplete();
    };
    // An item lost on the first leg still has to lower the counter and report, or the caller would
    // wait for it.
    if (!item) {
        arrive();
        return;
    }
    // In a phase of six with a delay of 0.01, one unit is 0.002 seconds: the first item waits 5
    // units, the fifth 1 and the sixth 6. Items of an incomplete last phase leave at once.
    float wait = fullPhase ? curDelayTime * 0.2f * float(phaseSize - ((i + 1) % phaseSize)) : 0.f;
    eng::Tweens::Move(item, f->to, curStage2Duration).SetEase(eng::Ease::InSine).SetDelay(wait).OnComplete(arrive);
}

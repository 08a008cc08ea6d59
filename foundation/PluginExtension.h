// Extensions of engine objects, and the game's one seeded source of randomness: the letter wheel
// seeds its starting shuffle with the level number, so a level always starts with the same order.
#pragma once
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Random.h"

// The subtractive generator whose outputs the seeded shuffle is defined by (a .NET-compatible
// System.Random); a pure function of its seed.
class SubtractiveRandom {
public:
    explicit SubtractiveRandom(int32_t seed);
    int32_t NextRaw();
    // 0 <= value < n.
    int Next(int n);

private:
    int32_t s_[56];
    int p_ = 0, q_ = 21;
};

namespace PluginExtension {

// Shuffles in place: with a seed the order depends only on the seed and the length.
template <class T>
void Shuffle(std::vector<T>& list, std::optional<int32_t> seed = std::nullopt) {
    SubtractiveRandom rng(seed ? *seed : int32_t(eng::Random::Range(0, 0x7fffffff)));
    int n = int(list.size());
    while (n > 1) {
        int k = rng.Next(n);
        std::swap(list[k], list[n - 1]);
        --n;
    }
}

// Any graphic (images, texts): only the alpha channel changes.
template <class G>
void SetColorAlpha(G* graphic, float a) {
    if (graphic) graphic->color.a = a;
}

// Turns the node so that its up direction points at `target`, then `angle` degrees further.
void LookAt2D(eng::Node* node, eng::Vec2 target, float angle = 0.f);
void LookAt2D(eng::Node* node, const eng::Node* target, float angle = 0.f);
void SetLocalX(eng::Node* node, float x);
void SetLocalY(eng::Node* node, float y);
void SetX(eng::Node* node, float x);
void SetY(eng::Node* node, float y);
void SetLocalScaleX(eng::Node* node, float x);
void SetLocalScaleY(eng::Node* node, float y);
void Times(int count, const std::function<void()>& action);
float Delta(float number, float delta);
float DeltaPercent(float number, float percent);

}  // namespace PluginExtension

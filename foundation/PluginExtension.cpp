/*
 * Implements the seeded number generator behind Shuffle and a set of small helpers for nodes and
 * numbers. The generator fills a table of 55 values from its seed, then each draw replaces one
 * entry with the difference of two, so the order of draws decides every later result. The node
 * helpers read a position, change one axis and set it back; apart from LookAt2D they need a node
 * that is not null.
 */
#include "foundation/PluginExtension.h"

#include <climits>
#include <cstdlib>

namespace {
// The generator's arithmetic wraps around in 32 bits, as the reference implementation's does.
inline int32_t WrapSub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }
inline int32_t WrapAdd(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
}  // namespace

// The sign of the seed is dropped, so 5 and -5 give the same sequence. INT32_MIN has no positive
// counterpart in 32 bits and is taken as INT32_MAX.
SubtractiveRandom::SubtractiveRandom(int32_t seed) {
    constexpr int32_t M = INT32_MAX;
    int32_t t = seed == INT32_MIN ? M : std::abs(seed);
    int32_t j = 161803398 - t;
    s_[0] = 0;
    s_[55] = j;
    int32_t k = 1;
    for (int i = 1; i < 55; ++i) {
        // 21 and 55 share no factor, so i = 1 to 54 reaches each slot from 1 to 54 once: 21, 42, 8
        // and so on. Slot 55 is set above and slot 0 takes no part in the draws.
        int m = (21 * i) % 55;
        s_[m] = k;
        int32_t next = WrapSub(j, k);
        if (next < 0) next = WrapAdd(next, M);
        j = s_[m];
        k = next;
    }
    for (int round = 0; round < 4; ++round)
        for (int i = 1; i < 56; ++i) {
            // The partner index stays within 1 to 55: i = 1 takes slot 32, i = 25 takes slot 1.
            // Entries changed earlier in the round feed later ones, so the order matters.
            s_[i] = WrapSub(s_[i], s_[1 + (i + 30) % 55]);
            if (s_[i] < 0) s_[i] = WrapAdd(s_[i], M);
        }
    p_ = 0;
    q_ = 21;
}

// Both indices run round slots 1 to 55, 21 apart. The result lies from 0 to INT32_MAX - 1; leaving
// out INT32_MAX itself is what keeps Next below n.
int32_t SubtractiveRandom::NextRaw() {
    constexpr int32_t M = INT32_MAX;
    if (++p_ >= 56) p_ = 1;
    if (++q_ >= 56) q_ = 1;
    int32_t v = WrapSub(s_[p_], s_[q_]);
    if (v == M) v = M - 1;
    if (v < 0) v = WrapAdd(v, M);
    s_[p_] = v;
    return v;
}

int SubtractiveRandom::Next(int n) {
    if (n <= 0) return 0;
    // Scales the draw to a fraction below 1 and cuts off the decimals: a draw of 1073741823 with n
    // = 10 gives 4.99 and so 4.
    return int(NextRaw() * (1.0 / INT32_MAX) * n);
}

namespace PluginExtension {

void LookAt2D(eng::Node* node, eng::Vec2 target, float angle) {
    if (!node) return;
    eng::Vec2 d = target - node->position().xy();
    // atan2 measures from the x axis, while the node's up is 90 degrees on from it: a target
    // straight above gives 90 - 90 = 0, one to the right gives -90.
    node->SetRotation(std::atan2(d.y, d.x) * eng::kRad2Deg + angle - 90.f);
}

void LookAt2D(eng::Node* node, const eng::Node* target, float angle) {
    if (target) LookAt2D(node, target->position().xy(), angle);
}

void SetLocalX(eng::Node* n, float x) {
    auto p = n->localPosition();
    p.x = x;
    n->SetLocalPosition(p);
}
void SetLocalY(eng::Node* n, float y) {
    auto p = n->localPosition();
    p.y = y;
    n->SetLocalPosition(p);
}
void SetX(eng::Node* n, float x) {
    auto p = n->position();
    p.x = x;
    n->SetPosition(p);
}
void SetY(eng::Node* n, float y) {
    auto p = n->position();
    p.y = y;
    n->SetPosition(p);
}
void SetLocalScaleX(eng::Node* n, float x) { n->localScale.x = x; }
void SetLocalScaleY(eng::Node* n, float y) { n->localScale.y = y; }
void Times(int count, const std::function<void()>& action) {
    for (int i = 0; i < count; ++i) action();
}
float Delta(float number, float delta) { return number + eng::Random::Range(-delta, delta); }
// `percent` is a fraction: 100 with 0.1 gives a value between 90 and 110.
float DeltaPercent(float number, float percent) {
    return number + eng::Random::Range(-number * percent, number * percent);
}

}  // namespace PluginExtension

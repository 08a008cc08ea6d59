/*
 * Turns a 64-bit seed into four words of state and steps them with xors, shifts and rotations.
 * Every integer or float draw takes its bits from Next, so one seed and the same order of calls
 * repeat the same results. The free functions at the end share one generator.
 */
#include "engine/Random.h"

#include <chrono>
#include <random>

namespace eng {
namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Rng::Seed(uint64_t seed) {
    // SplitMix advances the seed by reference, so each word differs and the state cannot be all
    // zero, where Next would stay stuck.
    for (auto& s : s_) s = SplitMix(seed);
}

uint64_t Rng::Next() {
    const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

uint64_t Rng::Below(uint64_t n) {
    if (n == 0) return 0;
    // Lemire's multiply-shift with rejection of the short stripe.
    unsigned __int128 m = (unsigned __int128)Next() * n;
    uint64_t low = uint64_t(m);
    if (low < n) {
        // This is 2^64 mod n, below n, so the outer test usually spares the division; n = 6 gives
        // 4.
        const uint64_t threshold = (0 - n) % n;
        while (low < threshold) {
            m = (unsigned __int128)Next() * n;
            low = uint64_t(m);
        }
    }
    return uint64_t(m >> 64);
}

int Rng::Range(int a, int b) {
    if (a == b) return a;
    if (a < b) return int(int64_t(a) + int64_t(Below(uint64_t(int64_t(b) - a))));
    // The first bound is included and the second excluded in either order: Range(5, 2) gives 3 to
    // 5.
    return int(int64_t(b) + 1 + int64_t(Below(uint64_t(int64_t(a) - b))));
}

float Rng::Value() {
    // 24 random bits over 2^24 - 1 steps, so both 0 and 1 can come out.
    return float(Next() >> 40) / float((1u << 24) - 1);
}

float Rng::Range(float a, float b) {
    float v = a + (b - a) * Value();
    // Rounding must not step outside the bounds.
    float lo = a < b ? a : b, hi = a < b ? b : a;
    return v < lo ? lo : (v > hi ? hi : v);
}

namespace Random {
Rng& Shared() {
    static Rng rng(std::random_device{}() ^
                   uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    return rng;
}
void Seed(uint64_t seed) { Shared().Seed(seed); }
int Range(int a, int b) { return Shared().Range(a, b); }
float Range(float a, float b) { return Shared().Range(a, b); }
float Value() { return Shared().Value(); }
}  // namespace Random

}  // namespace eng

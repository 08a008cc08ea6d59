// Random numbers with the ranges game code expects: int in [a, b), float in [a, b].
// Rng is a small independent generator (xoshiro256**); Random is the process-wide one, seeded
// from the system at start and seedable for tests. Same seed, same sequence, on every machine.
#pragma once
#include <cstdint>

namespace eng {

class Rng {
public:
    explicit Rng(uint64_t seed = 0x5eed) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t Next();  // 64 random bits
    // [a, b); a when b == a; when b < a, (b, a] (the bounds swap roles, like the engines we know).
    int Range(int a, int b);
    // [a, b], either order.
    float Range(float a, float b);
    float Value();  // [0, 1]
    // [0, n) without bias; 0 when n == 0.
    uint64_t Below(uint64_t n);

private:
    uint64_t s_[4];
};

// The process-wide generator. Main thread.
namespace Random {
void Seed(uint64_t seed);
int Range(int a, int b);
float Range(float a, float b);
float Value();
Rng& Shared();
}  // namespace Random

}  // namespace eng

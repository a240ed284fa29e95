// A seedable random source. Each owner keeps its own (the tank's simulation, the sound's pitch
// variation), so a seeded tank replays identically whatever else draws.
#pragma once

#include <random>
#include "base/platform.h"

namespace bw {

class Rng {
public:
    Rng() : engine_(5489u) {}
    explicit Rng(u32 seed) : engine_(seed) {}

    void Seed(u32 seed) { engine_.seed(seed); }
    // Seeds from the system's non-deterministic source.
    void SeedRandom();

    u32 Next() { return static_cast<u32>(engine_()); }
    // Uniform in [0, 1) from the top 24 bits of one output.
    float Uniform() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }
    float Uniform(float a, float b) { return a + Uniform() * (b - a); }
    // A choice among k items: raw output mod k. k must be positive.
    u32 Choice(u32 k) { return Next() % k; }

private:
    std::mt19937 engine_;
};

// A source seeded from the system's non-deterministic one.
inline Rng RandomlySeededRng() {
    Rng r;
    r.SeedRandom();
    return r;
}

}  // namespace bw

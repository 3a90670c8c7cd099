// The engine's seeded random source.
#pragma once

#include <cstdint>

namespace engine {

// A small, fast generator whose sequence depends only on its seed, the same on every compiler
// and platform, so that a seed and a list of inputs reproduce a game exactly.
class Random {
  public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }

    // Restarts the sequence from seed.
    void Seed(uint64_t seed);
    // A uniform float in [0, 1]; both 0 and 1 can come out.
    float Value();
    // A uniform integer in [min, max), max excluded; returns min when max <= min.
    int Range(int min, int max);
    // The next raw 32 bits.
    uint32_t Next();
    // Where the sequence stands; Restore(State()) later goes on with exactly the same values.
    uint64_t State() const { return state_; }
    void Restore(uint64_t state) { state_ = state; }

  private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

}  // namespace engine

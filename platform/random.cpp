#include "platform/random.h"

namespace engine {
namespace {

// PCG32 (O'Neill's XSH-RR output on a 64-bit LCG). The stream is fixed, so the seed alone picks
// the sequence; Random(42) gives the reference generator's sequence for seed 42, stream 54.
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
constexpr uint64_t kStream = 54;

}  // namespace

void Random::Seed(uint64_t seed) {
    state_ = 0;
    inc_ = (kStream << 1u) | 1u;
    Next();
    state_ += seed;
    Next();
}

uint32_t Random::Next() {
    const uint64_t old = state_;
    state_ = old * kMultiplier + inc_;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float Random::Value() {
    // 24 bits fit a float's significand exactly, so every step is equally likely and dividing by
    // the largest one makes both 0 and 1 reachable.
    return static_cast<float>(Next() >> 8u) / 16777215.0f;
}

int Random::Range(int min, int max) {
    if (max <= min) {
        return min;
    }
    // Lemire's multiply-and-reject: unbiased, and the same on every standard library, which
    // std::uniform_int_distribution is not.
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    uint64_t product = static_cast<uint64_t>(Next()) * span;
    auto low = static_cast<uint32_t>(product);
    if (low < span) {
        const uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = static_cast<uint64_t>(Next()) * span;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(product >> 32u));
}

}  // namespace engine

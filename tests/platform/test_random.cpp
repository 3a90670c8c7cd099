/*
 * These tests hold the random generator to fixed numbers and to statistical bounds. Exact
 * sequences are checked first, because a stored seed must give the same results on every platform
 * and build. The rest draw many values through Range and Value and check limits, coverage and
 * evenness. Each test builds its own Random from a constant seed, so a statistical check gives the
 * same result on every run and cannot fail by chance.
 */
#include "platform/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

namespace engine {
namespace {

TEST(Random, MatchesTheReferencePcg32Sequence) {
    // The reference generator's output for seed 42 on stream 54: the same on every platform.
    Random random(42);
    const uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330,
                                 0x83d2f293, 0xbfa4784b, 0xcbed606e};
    for (uint32_t value : expected) {
        EXPECT_EQ(random.Next(), value);
    }
}

TEST(Random, RangeAndValueSequencesArePinned) {
    // A game is reproduced from its seed, so changing these numbers changes every stored game.
    Random random(2024);
    // Range and Value draw on one stream. The two Value() checks therefore also depend on how many
    // raw numbers the twelve Range calls used up.
    std::vector<int> ranges;
    for (int i = 0; i < 12; ++i) {
        ranges.push_back(random.Range(0, 25));
    }
    EXPECT_EQ(ranges, (std::vector<int>{17, 9, 21, 2, 16, 12, 12, 15, 24, 14, 15, 12}));
    EXPECT_FLOAT_EQ(random.Value(), 0.595935166f);
    EXPECT_FLOAT_EQ(random.Value(), 0.5642097f);
}

TEST(Random, SameSeedSameSequenceAndSeedRestarts) {
    Random a(123456789);
    Random b(123456789);
    Random other(123456790);
    std::vector<uint32_t> first;
    int differing = 0;
    for (int i = 0; i < 100; ++i) {
        const uint32_t value = a.Next();
        first.push_back(value);
        EXPECT_EQ(value, b.Next());
        differing += value != other.Next();
    }
    EXPECT_GT(differing, 95);
    a.Seed(123456789);
    for (uint32_t value : first) {
        EXPECT_EQ(a.Next(), value);
    }
}

TEST(Random, RangeStaysInBoundsAndReachesEveryValue) {
    struct Case {
        int min;
        int max;
    };
    const Case cases[] = {{0, 1}, {0, 2}, {0, 5}, {0, 25}, {-7, 3}, {INT_MAX - 3, INT_MAX}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "[" << c.min << ", " << c.max << ")");
        Random random(99);
        // The subtraction is done in 64 bits so that a wide range cannot overflow int. For {-7, 3}
        // it gives 10 slots, with -7 counted in slot 0 and 2 in slot 9.
        std::vector<int> hits(static_cast<size_t>(int64_t{c.max} - c.min), 0);
        for (int i = 0; i < 2000; ++i) {
            const int value = random.Range(c.min, c.max);
            // These are assertions because a value out of bounds would index outside hits two
            // lines below.
            ASSERT_GE(value, c.min);
            ASSERT_LT(value, c.max);
            ++hits[static_cast<size_t>(int64_t{value} - c.min)];
        }
        for (size_t i = 0; i < hits.size(); ++i) {
            EXPECT_GT(hits[i], 0) << "never drew " << int64_t{c.min} + int64_t(i);
        }
    }
}

TEST(Random, RangeOfTheWholeIntSpanStaysInBounds) {
    Random random(5);
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 1000; ++i) {
        const int value = random.Range(INT_MIN, INT_MAX);
        ASSERT_LT(value, INT_MAX);
        negative |= value < 0;
        positive |= value > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(Random, EmptyOrReversedRangeGivesMin) {
    Random random(3);
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(7, 3), 7);
    EXPECT_EQ(random.Range(INT_MAX, INT_MIN), INT_MAX);
}

TEST(Random, RangeIsUnbiasedWhereAModuloWouldNotBe) {
    // With 3 * 2^30 values, "Next() % span" puts half the draws in the first third.
    Random random(11);
    const int min = INT_MIN;
    // The upper bound is -2^31 + 3 * 2^30 = 2^30, which still fits in an int although the span
    // does not.
    const int max = static_cast<int>(int64_t{INT_MIN} + (3LL << 30));
    const int64_t third = 1LL << 30;
    const int draws = 30000;
    int low = 0;
    for (int i = 0; i < draws; ++i) {
        low += int64_t{random.Range(min, max)} - min < third;
    }
    // An even draw gives about 10000 of 30000, with a spread near 0.003, so 0.02 leaves room for
    // noise yet rejects the 0.5 of a modulo.
    EXPECT_NEAR(static_cast<double>(low) / draws, 1.0 / 3.0, 0.02);
}

TEST(Random, ValueCoversZeroToOneWithBothEnds) {
    Random random(8);
    double sum = 0;
    float lowest = 1;
    float highest = 0;
    const int draws = 100000;
    for (int i = 0; i < draws; ++i) {
        const float value = random.Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        sum += value;
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    EXPECT_NEAR(sum / draws, 0.5, 0.01);
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);

    // Seeds found by search whose first draw is exactly an end of the range.
    EXPECT_EQ(Random(7926344).Value(), 0.0f);
    EXPECT_EQ(Random(72881006).Value(), 1.0f);
}

}  // namespace
}  // namespace engine

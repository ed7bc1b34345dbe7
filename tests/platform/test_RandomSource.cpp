/*
 * Checks that a seeded generator repeats its stream and keeps its ranged draws within their
 * bounds. The generator tests use fixed seeds, so a failing draw comes back on the next run. The
 * last test goes through the static Random functions, whose shared state InitState resets.
 */
#include "platform/services/Random.h"
#include "platform/services/RandomSource.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Takes the source by value, so the draws advance the copy and not the caller's object.
std::vector<std::uint32_t> Draw(RandomSource r, int n) {
    std::vector<std::uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(r.NextUInt());
    return out;
}

TEST(RandomSource, ASeedGivesTheSameStreamEverywhere) {
    EXPECT_EQ(Draw(RandomSource(7), 64), Draw(RandomSource(7), 64));
    EXPECT_NE(Draw(RandomSource(7), 64), Draw(RandomSource(8), 64));
    // Pinned values: a replay recorded on one build must replay on the next.
    const std::vector<std::uint32_t> pinned = Draw(RandomSource(42), 3);
    // Starts from another seed to show that Seed replaces the old state completely.
    RandomSource reseeded(1);
    reseeded.Seed(42);
    EXPECT_EQ(Draw(reseeded, 3), pinned);
    EXPECT_EQ(pinned, (std::vector<std::uint32_t>{3270867926u, 1795671209u, 1924641435u}));
}

TEST(RandomSource, IntegerRangesExcludeTheMaximumAndReachEveryOtherValue) {
    struct Case { int min, max; };
    const Case cases[] = {{0, 100}, {1, 41}, {-10, 11}, {0, 2}, {5, 6}};
    RandomSource r(3);
    for (const auto& c : cases) {
        // One counter per allowed value: {-10, 11} gives 21 slots, and -10 lands in slot 0.
        std::vector<int> seen(static_cast<size_t>(c.max - c.min), 0);
        // The widest case has 100 values, about 200 draws each, so an empty slot means a value out
        // of reach, not bad luck.
        for (int i = 0; i < 20000; ++i) {
            const int v = r.Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            ++seen[static_cast<size_t>(v - c.min)];
        }
        for (int count : seen) EXPECT_GT(count, 0) << c.min << ".." << c.max;
    }
    // An empty or reversed range gives back its first argument.
    EXPECT_EQ(r.Range(4, 4), 4);
    EXPECT_EQ(r.Range(9, 2), 9);
    for (int i = 0; i < 1000; ++i) {
        // The width here is 4294967295, more than an int can hold.
        const int v = r.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        ASSERT_LT(v, std::numeric_limits<int>::max());
    }
}

TEST(RandomSource, FloatRangesStayWithinBothEnds) {
    struct Case { float min, max; };
    const Case cases[] = {{0.0f, 1.0f}, {-10.0f, 10.0f}, {50.0f, 100.0f}, {2.0f, 2.0f}, {5.0f, -5.0f}};
    RandomSource r(11);
    for (const auto& c : cases) {
        const float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
        float least = hi, most = lo;
        for (int i = 0; i < 20000; ++i) {
            const float v = r.Range(c.min, c.max);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            least = std::min(least, v);
            most = std::max(most, v);
        }
        // The draws spread over the whole range.
        EXPECT_LE(least, lo + (hi - lo) * 0.01f);
        // For -10 to 10 the margin is 0.2, so some draw must reach 9.8.
        EXPECT_GE(most, hi - (hi - lo) * 0.01f);
    }
}

TEST(RandomSource, SharedSourceRepeatsAfterInitState) {
    Random::InitState(2024);
    const int a = Random::Range(0, 40);
    const float b = Random::Range(-10.0f, 10.0f);
    const float c = Random::Value();
    Random::InitState(2024);
    EXPECT_EQ(Random::Range(0, 40), a);
    EXPECT_EQ(Random::Range(-10.0f, 10.0f), b);
    EXPECT_EQ(Random::Value(), c);
}

} // namespace

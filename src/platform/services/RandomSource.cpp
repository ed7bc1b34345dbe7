/*
 * Produces random numbers from one 64-bit state, which NextUInt advances by a linear congruential
 * step and scrambles into 32 bits. Value and both Range overloads get their bits from NextUInt, so
 * they all move the same stream. An integer range may draw more than once.
 */
#include "platform/services/RandomSource.h"

#include <algorithm>
#include <random>

namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
constexpr std::uint64_t kIncrement = 1442695040888963407ULL;

} // namespace

RandomSource RandomSource::FromEntropy() {
    std::random_device device;
    const std::uint64_t seed = (static_cast<std::uint64_t>(device()) << 32) | device();
    return RandomSource(seed);
}

void RandomSource::Seed(std::uint64_t seed) {
    state_ = 0;
    NextUInt();
    // The step after this addition multiplies the seed in, so seeds 1 and 2 start kMultiplier
    // apart instead of 1.
    state_ += seed;
    NextUInt();
}

std::uint32_t RandomSource::NextUInt() {
    const std::uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // Rotates right by rot; the & 31 keeps a rot of 0 from shifting by 32, which is undefined.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float RandomSource::Value() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 makes 1 reachable.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float RandomSource::Range(float min, float max) {
    const float v = min + (max - min) * Value();
    // Rounding must not step outside the ends.
    if (min <= max) return std::clamp(v, min, max);
    return std::clamp(v, max, min);
}

int RandomSource::Range(int min, int max) {
    // An empty range draws nothing, so the stream does not move.
    if (max <= min) return min;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    // Lemire's multiply-and-reject: unbiased for every span.
    std::uint64_t m = static_cast<std::uint64_t>(NextUInt()) * span;
    auto low = static_cast<std::uint32_t>(m);
    if (low < span) {
        // This is 2^32 mod span: for a span of 10 it is 6, and products whose low half is under 6
        // are drawn again.
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(NextUInt()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(m >> 32));
}

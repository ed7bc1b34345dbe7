#pragma once
#include <cstdint>

// A seedable stream of random numbers with the phone engine's ranges: floats between both ends
// inclusive, integers from min up to but not including max. A value type: a rule that must
// replay (tests, a recorded run) owns one with a known seed; the rest use Random's shared one.
// PCG32, so a seed gives the same numbers on every platform and standard library.
class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed = 0) { Seed(seed); }
    static RandomSource FromEntropy();

    void Seed(std::uint64_t seed);

    std::uint32_t NextUInt();
    // A float in [0, 1], both ends included.
    float Value();
    // A float in [min, max], both ends included.
    float Range(float min, float max);
    // An integer in [min, max); min when max <= min.
    int Range(int min, int max);

private:
    std::uint64_t state_ = 0;
};

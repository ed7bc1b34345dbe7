#pragma once
#include "platform/services/RandomSource.h"

#include <cstdint>

// The process-wide random source, called as the phone engine's Random is (`Random::Range(0, 40)`).
// Seeded from the system at first use; `InitState` makes a run repeatable. Code that must not
// share its stream with the rest of the game takes a RandomSource& instead.
class Random {
public:
    static RandomSource& Default();
    static void InitState(std::uint64_t seed) { Default().Seed(seed); }
    static float Value() { return Default().Value(); }
    static float Range(float min, float max) { return Default().Range(min, max); }
    static int Range(int min, int max) { return Default().Range(min, max); }
};

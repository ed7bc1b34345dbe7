#pragma once
#include "ChartPlan.h"

#include <cstdint>
#include <vector>

// Turns a chart plan into the Standard MIDI File the game reads: a tempo track and one track per
// layer, each code a short note of its layer's band (easy 72-76, normal 84-88, advanced 96-100), the
// notes of a group in code order so that they also end in that order. Called by chartgen.
class ChartWriter {
public:
    static constexpr int EasyKey = 72;
    static constexpr int NormalKey = 84;
    static constexpr int AdvancedKey = 96;

    static std::vector<std::uint8_t> Midi(const ChartPlan& plan);
};

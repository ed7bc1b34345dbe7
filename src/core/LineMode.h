#pragma once
#include "core/EnumNames.h"

// Lanes across the road that a run starts with; the chart switches lanes during the run.
enum class LineMode : int {
    THREE = 0,
    FOUR = 1,
};

template <>
struct EnumNames<LineMode> {
    static constexpr std::array<EnumName<LineMode>, 2> table{{
        {LineMode::THREE, "THREE"}, {LineMode::FOUR, "FOUR"},
    }};
};

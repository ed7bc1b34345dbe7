#pragma once
#include "core/EnumNames.h"

// How a full window comes and goes: sliding in from a side, sliding from a position of its own, or
// fading. Scenes name them ("windowAnimation": "MOVE", "windowStartPos": "LEFT").
enum class WAnimation { MOVE = 0, FADE_MOVE = 1, FADE = 2 };
// The side a sliding window comes from.
enum class WStartPos { TOP = 0, BOTTOM = 1, LEFT = 2, RIGHT = 3 };

template <>
struct EnumNames<WAnimation> {
    static constexpr std::array<EnumName<WAnimation>, 3> table{{
        {WAnimation::MOVE, "MOVE"}, {WAnimation::FADE_MOVE, "FADE_MOVE"}, {WAnimation::FADE, "FADE"}}};
};

template <>
struct EnumNames<WStartPos> {
    static constexpr std::array<EnumName<WStartPos>, 4> table{{
        {WStartPos::TOP, "TOP"}, {WStartPos::BOTTOM, "BOTTOM"}, {WStartPos::LEFT, "LEFT"}, {WStartPos::RIGHT, "RIGHT"}}};
};

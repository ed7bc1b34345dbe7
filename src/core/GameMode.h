#pragma once
#include "core/EnumNames.h"

// Where the next run gets its notes: the selected catalogue song's chart, or the player's own song.
enum class GameMode : int {
    NORMAL = 0,
    MY_SONG = 1,
};

template <>
struct EnumNames<GameMode> {
    static constexpr std::array<EnumName<GameMode>, 2> table{{
        {GameMode::NORMAL, "NORMAL"}, {GameMode::MY_SONG, "MY_SONG"},
    }};
};

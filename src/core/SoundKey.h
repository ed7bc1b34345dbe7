#pragma once
#include "core/EnumNames.h"

// The sound effects the game plays by key through SoundManager.Play; each has a clip of its own
// (SoundManager maps key to clip name).
enum class SoundKey : int {
    LOADING = 0,
    WIN = 1,
    BUY = 2,
    CLICK = 3,
    DIE = 4,
    MISTERY_OPEN = 5,
    POPUP_OPEN = 6,
    STAR_COLLECT = 7,
    CHALLENGE_COMPLETE = 8,
};

template <>
struct EnumNames<SoundKey> {
    static constexpr std::array<EnumName<SoundKey>, 9> table{{
        {SoundKey::LOADING, "LOADING"},
        {SoundKey::WIN, "WIN"},
        {SoundKey::BUY, "BUY"},
        {SoundKey::CLICK, "CLICK"},
        {SoundKey::DIE, "DIE"},
        {SoundKey::MISTERY_OPEN, "MISTERY_OPEN"},
        {SoundKey::POPUP_OPEN, "POPUP_OPEN"},
        {SoundKey::STAR_COLLECT, "STAR_COLLECT"},
        {SoundKey::CHALLENGE_COMPLETE, "CHALLENGE_COMPLETE"},
    }};
};

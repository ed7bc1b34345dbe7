#pragma once
#include "core/EnumNames.h"

// The kind of a price or of a reward: song prices, shop rows, achievement rewards, reward lists.
// Tables store the names; the numbers are fixed because saved data and code compare them.
enum class Currency : int {
    NONE = 0,
    GOLD = 1,
    DIAMOND = 2,
    LIVE = 3,
    ADS = 4,
    LIVE24H = 6,
    ROAD = 7,
    SONG = 8,
    BALL = 9,
    AV = 12,
    COMING_SOON = 13,
    NOTE = 14,
    EVENT = 15,
    STAR = 16,
};

template <>
struct EnumNames<Currency> {
    static constexpr std::array<EnumName<Currency>, 14> table{{
        {Currency::NONE, "NONE"}, {Currency::GOLD, "GOLD"}, {Currency::DIAMOND, "DIAMOND"},
        {Currency::LIVE, "LIVE"}, {Currency::ADS, "ADS"}, {Currency::LIVE24H, "LIVE24H"},
        {Currency::ROAD, "ROAD"}, {Currency::SONG, "SONG"}, {Currency::BALL, "BALL"},
        {Currency::AV, "AV"}, {Currency::COMING_SOON, "COMING_SOON"}, {Currency::NOTE, "NOTE"},
        {Currency::EVENT, "EVENT"}, {Currency::STAR, "STAR"},
    }};
};

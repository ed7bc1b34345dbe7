#pragma once
#include "core/EnumNames.h"

// The shop section a shop row belongs to; the shop shows one section at a time.
enum class ShopType : int {
    NONE = 0,
    BALL = 1,
    ROAD = 2,
    TREASURE = 3,
    FREE = 4,
    GOLD = 5,
    DIAMON = 6,
    LIVE = 7,
};

template <>
struct EnumNames<ShopType> {
    static constexpr std::array<EnumName<ShopType>, 8> table{{
        {ShopType::NONE, "NONE"}, {ShopType::BALL, "BALL"}, {ShopType::ROAD, "ROAD"},
        {ShopType::TREASURE, "TREASURE"}, {ShopType::FREE, "FREE"}, {ShopType::GOLD, "GOLD"},
        {ShopType::DIAMON, "DIAMON"}, {ShopType::LIVE, "LIVE"},
    }};
};

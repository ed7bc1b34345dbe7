#pragma once
#include "platform/services/WallClock.h"

// The device's own clock and time zone; what the game runs on outside tests.
class SystemWallClock final : public WallClock {
public:
    double UtcSeconds() const override;
    double LocalSeconds() const override;
};

#pragma once
#include "platform/services/WallClock.h"

// A clock that only moves when told: tests and the headless driver set the local time and the
// zone offset, then step across midnights and event dates at will.
class FixedWallClock final : public WallClock {
public:
    // `localSeconds` is naive local time; `utcOffsetSeconds` is local minus UTC (east positive).
    explicit FixedWallClock(double localSeconds = 0.0, double utcOffsetSeconds = 0.0)
        : local_(localSeconds), offset_(utcOffsetSeconds) {}

    double UtcSeconds() const override { return local_ - offset_; }
    double LocalSeconds() const override { return local_; }

    void Set(double localSeconds) { local_ = localSeconds; }
    void Advance(double seconds) { local_ += seconds; }
    // Keeps the local time and moves the zone (as a traveller's phone would).
    void SetUtcOffset(double utcOffsetSeconds) { offset_ = utcOffsetSeconds; }

private:
    double local_;
    double offset_;
};

#pragma once
#include <memory>

// Where the game reads the date and time of day: saved times, day changes, timers of the daily
// features and event windows. Game rules take a WallClock& (or read Default()) so that tests pin
// the time with a FixedWallClock; the frame clock is a different thing (engine Time).
// Saved times are "naive local" seconds: the local wall-clock date and time counted from
// 1970-01-01 00:00 as if it were UTC, so a local 2024-03-01 08:00 is 1709280000.
class WallClock {
public:
    virtual ~WallClock() = default;

    // True seconds since 1970-01-01 00:00 UTC.
    virtual double UtcSeconds() const = 0;
    // The local wall-clock time, read as if it were UTC.
    virtual double LocalSeconds() const = 0;

    // The naive seconds of a calendar date and time (no time zone involved).
    static double NaiveSeconds(int year, int month, int day, int hour = 0, int minute = 0, double second = 0.0);
    // The midnight that starts the day holding `naiveSeconds`.
    static double DayStart(double naiveSeconds);

    // The process-wide clock the game reads; the system clock unless a test or tool replaced it.
    static WallClock& Default();
    // Replaces the process-wide clock; nullptr puts the system clock back.
    static void SetDefault(std::unique_ptr<WallClock> clock);
};

/*
 * Checks clocks that count local date and time in seconds as if it were UTC, so that local minus
 * UTC is the zone offset. A clock moved by hand covers midnight and zone changes, and the system
 * clock is compared under several TZ values. The TZ variable and the default clock belong to the
 * whole process, so the tests that change them put them back.
 */
#include "platform/services/FixedWallClock.h"
#include "platform/services/SystemWallClock.h"
#include "platform/services/WallClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

TEST(WallClock, NaiveSecondsCountTheLocalDateAsIfItWereUtc) {
    struct Case { int y, mo, d, h, mi; double expected; };
    const Case cases[] = {
        {1970, 1, 1, 0, 0, 0.0},
        {2024, 3, 1, 8, 0, 1709280000.0},
        {2024, 2, 29, 23, 59, 1709251140.0},   // leap day
        {1969, 12, 31, 0, 0, -86400.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WallClock::NaiveSeconds(c.y, c.mo, c.d, c.h, c.mi), c.expected) << c.y << "-" << c.mo << "-" << c.d;
    }
    // 08:00 is 28800 s into the day, so the start is 1709280000 - 28800 = 1709251200. Midnight is
    // its own start, and -1 must round down to -86400; rounding toward zero would give 0.
    EXPECT_EQ(WallClock::DayStart(1709280000.0 + 0.5), 1709251200.0);
    EXPECT_EQ(WallClock::DayStart(1709251200.0), 1709251200.0);
    EXPECT_EQ(WallClock::DayStart(-1.0), -86400.0);
}

TEST(WallClock, FixedClockMovesOnlyWhenToldAndKeepsLocalTimeAcrossZoneChanges) {
    FixedWallClock clock(WallClock::NaiveSeconds(2024, 3, 1, 23, 59), 3600.0);
    EXPECT_EQ(clock.UtcSeconds(), clock.LocalSeconds() - 3600.0);
    clock.Advance(60.0);
    EXPECT_EQ(WallClock::DayStart(clock.LocalSeconds()), WallClock::NaiveSeconds(2024, 3, 2));
    // A zone change holds local time and shifts UTC: local midnight at five hours behind becomes
    // 05:00 UTC.
    clock.SetUtcOffset(-5 * 3600.0);
    EXPECT_EQ(clock.LocalSeconds(), WallClock::NaiveSeconds(2024, 3, 2));
    EXPECT_EQ(clock.UtcSeconds(), WallClock::NaiveSeconds(2024, 3, 2, 5));
}

// Sets TZ for the test and puts the old value back.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* tz) {
        // The value is copied because setenv may invalidate the pointer getenv returned. An empty
        // optional means TZ was not set, which differs from set to an empty string.
        if (const char* old = std::getenv("TZ")) old_ = old;
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    ~ScopedTimeZone() {
        if (old_) ::setenv("TZ", old_->c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }
private:
    std::optional<std::string> old_;
};

TEST(WallClock, SystemClockReportsLocalTimeWithTheZoneOffsetApplied) {
    // POSIX zone strings need no zone database: "XXX-5:30" is 5 h 30 min east of UTC.
    const std::pair<const char*, double> zones[] = {{"UTC0", 0.0}, {"XXX-5:30", 19800.0}, {"YYY+8", -28800.0}};
    SystemWallClock clock;
    for (const auto& [tz, offset] : zones) {
        ScopedTimeZone zone(tz);
        const double utc = clock.UtcSeconds();
        const double local = clock.LocalSeconds();
        // The two readings are taken one after the other, so they may differ by slightly more or
        // less than the offset.
        EXPECT_NEAR(local - utc, offset, 1.0) << tz;
        EXPECT_NEAR(utc, static_cast<double>(std::time(nullptr)), 2.0);
    }
}

TEST(WallClock, DefaultClockCanBeReplacedAndRestored) {
    auto fixed = std::make_unique<FixedWallClock>(1000.0);
    // Ownership moves to the default below; this pointer only serves to advance the clock and is
    // not used once SetDefault(nullptr) has replaced it.
    FixedWallClock* observer = fixed.get();
    WallClock::SetDefault(std::move(fixed));
    EXPECT_EQ(WallClock::Default().LocalSeconds(), 1000.0);
    observer->Advance(5.0);
    EXPECT_EQ(WallClock::Default().LocalSeconds(), 1005.0);
    WallClock::SetDefault(nullptr);
    EXPECT_GT(WallClock::Default().UtcSeconds(), WallClock::NaiveSeconds(2020, 1, 1));
}

} // namespace

/*
 * Does calendar arithmetic in plain seconds and owns the process-wide clock. Default fills an
 * empty slot with a SystemWallClock, so SetDefault(nullptr) takes effect at the next read.
 */
#include "platform/services/WallClock.h"

#include "platform/services/SystemWallClock.h"

#include <chrono>
#include <cmath>

namespace {

std::unique_ptr<WallClock>& Installed() {
    static std::unique_ptr<WallClock> clock;
    return clock;
}

} // namespace

double WallClock::NaiveSeconds(int year, int month, int day, int hour, int minute, double second) {
    using namespace std::chrono;
    const sys_days date{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                        std::chrono::day{static_cast<unsigned>(day)}};
    return static_cast<double>(date.time_since_epoch().count()) * 86400.0 + hour * 3600.0 + minute * 60.0 + second;
}

// floor rounds towards the past, so times before 1970 work too: -1 gives -86400.
double WallClock::DayStart(double naiveSeconds) { return std::floor(naiveSeconds / 86400.0) * 86400.0; }

WallClock& WallClock::Default() {
    auto& clock = Installed();
    if (!clock) clock = std::make_unique<SystemWallClock>();
    return *clock;
}

// Destroys the previous clock, so references from earlier Default() calls end here.
void WallClock::SetDefault(std::unique_ptr<WallClock> clock) { Installed() = std::move(clock); }

#include "platform/services/SystemWallClock.h"

#include <chrono>
#include <cmath>
#include <ctime>

double SystemWallClock::UtcSeconds() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

double SystemWallClock::LocalSeconds() const {
    const double utc = UtcSeconds();
    const double whole = std::floor(utc);
    const std::time_t t = static_cast<std::time_t>(whole);
    std::tm local{};
    if (!localtime_r(&t, &local)) return utc;
    // timegm reads the local broken-down time as UTC: exactly the naive local seconds.
    return static_cast<double>(timegm(&local)) + (utc - whole);
}

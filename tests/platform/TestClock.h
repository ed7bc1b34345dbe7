#pragma once
// A wall clock that moves only when the test says, the default for as long as this lives; the
// real clock comes back when it goes.
#include <memory>

#include "platform/services/FixedWallClock.h"

namespace enginetest {

class TestClock {
public:
    explicit TestClock(double localSeconds) {
        auto clock = std::make_unique<FixedWallClock>(localSeconds);
        clock_ = clock.get();
        WallClock::SetDefault(std::move(clock));
    }
    ~TestClock() { WallClock::SetDefault(nullptr); }
    TestClock(const TestClock&) = delete;
    TestClock& operator=(const TestClock&) = delete;

    FixedWallClock* operator->() const { return clock_; }
    FixedWallClock& operator*() const { return *clock_; }

private:
    FixedWallClock* clock_;
};

} // namespace enginetest

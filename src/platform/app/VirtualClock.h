#pragma once
#include "platform/app/FrameClock.h"

// The headless clock: every frame is exactly 1 / target frame rate of simulated time.
class VirtualClock final : public FrameClock {
public:
    double NextFrame(int targetFrameRate) override {
        return 1.0 / static_cast<double>(targetFrameRate > 0 ? targetFrameRate : kDefaultRate);
    }

private:
    static constexpr int kDefaultRate = 60;
};

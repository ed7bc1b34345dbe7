#pragma once
#include <chrono>

#include "platform/app/FrameClock.h"

// The windowed clock: measures real time between frames and sleeps so that frames come no
// faster than the target frame rate. The first frame comes at once: nothing was drawn before it.
class RealClock final : public FrameClock {
public:
    RealClock();
    double NextFrame(int targetFrameRate) override;

private:
    std::chrono::steady_clock::time_point last_;
    bool paced_ = false;
};

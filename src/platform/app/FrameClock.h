#pragma once

// Where the main loop's frame time comes from. A headless run and a windowed run differ in
// their clock: the real one measures (and paces to the target frame rate), the virtual one
// gives exactly 1 / target frame rate each frame and never sleeps.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    // Waits as the clock needs, then returns the seconds since the previous frame.
    virtual double NextFrame(int targetFrameRate) = 0;
};

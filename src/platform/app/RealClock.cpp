/*
 * Sleeps out the rest of the frame period, then measures the time that really passed.
 */
#include "platform/app/RealClock.h"

#include <thread>
#include <utility>

RealClock::RealClock() : last_(std::chrono::steady_clock::now()) {}

double RealClock::NextFrame(int targetFrameRate) {
    using namespace std::chrono;
    if (targetFrameRate > 0 && std::exchange(paced_, true)) {
        // At 60 this is about 16.7 ms after last_; a past time returns at once.
        const auto due = last_ + duration_cast<steady_clock::duration>(duration<double>(1.0 / targetFrameRate));
        std::this_thread::sleep_until(due);
    }
    const auto now = steady_clock::now();
    const double delta = duration<double>(now - last_).count();
    last_ = now;
    return delta;
}

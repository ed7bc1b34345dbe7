#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

// The phone's vibrator, stood in for on desktop: every call is recorded (the latest kKeep of
// them, for tests and the headless status) and a timed vibration is logged as "Vibrate " + ms.
// The run vibrates through it on a hit, a gate hop and a death when its switches allow; callers
// do their own gating.
class Vibration {
public:
    struct Call {
        enum class Kind { Milliseconds, Pattern, Default, Cancel };
        Kind kind = Kind::Default;
        std::int64_t milliseconds = 0;
        std::vector<std::int64_t> pattern;
        int repeat = -1;
    };
    static constexpr std::size_t kKeep = 64;

    Vibration() = delete;

    static void Vibrate(std::int64_t milliseconds);
    static void Vibrate(const std::vector<std::int64_t>& pattern, int repeat);
    static void Vibrate();
    static void Cancel();
    // The stand-in always has a vibrator, as the phone the game was made for does.
    static bool HasVibrator() { return true; }
    static bool isAndroid() { return true; }

    // Oldest first.
    static const std::deque<Call>& Recorded();
    // Calls since start (or the last ClearRecorded), including those no longer kept.
    static std::size_t RecordedCount();
    static void ClearRecorded();
};

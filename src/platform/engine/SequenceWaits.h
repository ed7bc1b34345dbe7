#pragma once
#include <functional>

// What a sequence can co_await, besides another Sequence, a SequenceHandle and an Awaitable.
// Each is a plain value: `co_await WaitForSeconds(0.5f);`.

// Scaled game time (follows Time::timeScale); resumes on the first frame at or after it elapsed.
// Waits in a row add up to their sum: one that follows another at once counts from when the one
// before was due, so a chain is not late by a part of a frame at each link (a stall is not caught up).
struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
};

// Real time, regardless of the time scale.
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
};

// The next frame's sequence step (after that frame's Update).
struct NextFrame {};

// The end of this frame, after rendering.
struct WaitForEndOfFrame {};

// The next fixed step, after its FixedUpdate and trigger contacts.
struct WaitForFixedUpdate {};

// Checked once a frame; resumes on the first frame the predicate holds (at once if it already does).
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};

#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/engine/Handle.h"
#include "platform/engine/SequenceHandle.h"
#include "platform/engine/SequenceWaits.h"

class Awaitable;
class Component;
class SequenceScheduler;

// A timed sequence: a C++20 coroutine that waits on frames, time, conditions and other sequences.
// Written as `Sequence _ShowUI() { co_await WaitForSeconds(0.5f); ... }` and started with
// Component::StartSequence, which runs it at once up to its first wait; the scheduler resumes it.
// A Sequence that is never started does nothing and frees itself.
// Give what a co_await waits on a name first (`Sequence fade = Tween::Run(...); co_await
// std::move(fade);`): this compiler destroys the temporaries of a co_await expression twice, which
// breaks the weak counts of handles captured in them.
class Sequence {
public:
    // What the sequence waits for at its current suspension.
    struct Wait {
        enum class Kind { None, NextFrame, Seconds, Realtime, EndOfFrame, FixedUpdate, Until, Other, Poll };
        Kind kind = Kind::None;
        double until = 0.0;                  // Seconds: scaled time; Realtime: real time
        std::function<bool()> predicate;     // Until
        SequenceHandle other;                // Other
        bool nested = false;                 // Other: started by this wait, so it stops with the waiter
        const Awaitable* poll = nullptr;     // Poll
    };

    // A suspension point's awaiter; ready when the wait is already over.
    struct Suspend {
        bool ready;
        bool await_ready() const noexcept { return ready; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
    };

    struct promise_type {
        Wait wait;
        // The wait this resumption ended (kind and due time): a timed wait that follows it at once
        // counts from that due time rather than from the late frame that ended it.
        Wait::Kind endedKind = Wait::Kind::None;
        double endedUntil = 0.0;
        SequenceScheduler* scheduler = nullptr;
        Handle<Component> owner;
        bool hasOwner = false;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        // When a timed wait of `kind` begun at `now` counts from.
        double TimedWaitStart(Wait::Kind kind, double now);
        Suspend await_transform(WaitForSeconds w);
        Suspend await_transform(WaitForSecondsRealtime w);
        Suspend await_transform(NextFrame);
        Suspend await_transform(WaitForEndOfFrame);
        Suspend await_transform(WaitForFixedUpdate);
        Suspend await_transform(WaitUntil w);
        // Starts the inner sequence on the same owner and waits until it ends.
        Suspend await_transform(Sequence&& inner);
        Suspend await_transform(const SequenceHandle& other);
        Suspend await_transform(const Awaitable& operation);
    };

    Sequence(Sequence&& other) noexcept : coro_(other.coro_) { other.coro_ = {}; }
    Sequence& operator=(Sequence&& other) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    // Hands the coroutine over (the scheduler takes it).
    std::coroutine_handle<promise_type> Release();
    bool valid() const { return static_cast<bool>(coro_); }

private:
    explicit Sequence(std::coroutine_handle<promise_type> coro) : coro_(coro) {}
    std::coroutine_handle<promise_type> coro_;
};

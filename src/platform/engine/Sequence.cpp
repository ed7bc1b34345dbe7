/*
 * Turns each co_await in a sequence body into a Wait record on its promise, which the scheduler
 * reads to decide when to resume. Every await_transform starts from an empty record, then either
 * reports the wait as already over, so the body runs on without suspending, or fills in the kind
 * and its data. The scheduler and owner must be set before the body first runs, because timed and
 * nested waits read them.
 */
#include "platform/engine/Sequence.h"

#include <exception>

#include "platform/engine/Awaitable.h"
#include "platform/engine/Component.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SequenceScheduler.h"

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        if (coro_) coro_.destroy();
        coro_ = other.coro_;
        other.coro_ = {};
    }
    return *this;
}

Sequence::~Sequence() {
    if (coro_) coro_.destroy();
}

std::coroutine_handle<Sequence::promise_type> Sequence::Release() {
    auto coro = coro_;
    coro_ = {};
    return coro;
}

// Swallows what escaped the body after logging it, so the coroutine still reaches its final
// suspension and counts as finished; whoever waits on it goes on.
void Sequence::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Sequence failed: ") + e.what());
    } catch (...) {
        Debug::LogError("Sequence failed");
    }
}

double Sequence::promise_type::TimedWaitStart(Wait::Kind kind, double now) {
    // A frame's lateness, not a stall: after one, the chain goes on from the frame that ended it.
    constexpr double kMaxCarriedSeconds = 0.05;
    // A 0.5 s wait due at 0.50 but resumed at 0.51 makes the next one due at 1.00, not 1.01.
    // Resumed at 0.60, it is too late to carry over and the next counts from 0.60.
    const bool follows = endedKind == kind && now >= endedUntil && now - endedUntil <= kMaxCarriedSeconds;
    endedKind = Wait::Kind::None;
    return follows ? endedUntil : now;
}

Sequence::Suspend Sequence::promise_type::await_transform(WaitForSeconds w) {
    wait = {};
    wait.kind = Wait::Kind::Seconds;
    wait.until = TimedWaitStart(wait.kind, scheduler ? scheduler->scaledTime() : 0.0) + static_cast<double>(w.seconds);
    return {false};
}

Sequence::Suspend Sequence::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = {};
    wait.kind = Wait::Kind::Realtime;
    wait.until = TimedWaitStart(wait.kind, scheduler ? scheduler->realTime() : 0.0) + static_cast<double>(w.seconds);
    return {false};
}

Sequence::Suspend Sequence::promise_type::await_transform(NextFrame) {
    wait = {};
    wait.kind = Wait::Kind::NextFrame;
    return {false};
}

Sequence::Suspend Sequence::promise_type::await_transform(WaitForEndOfFrame) {
    wait = {};
    wait.kind = Wait::Kind::EndOfFrame;
    return {false};
}

Sequence::Suspend Sequence::promise_type::await_transform(WaitForFixedUpdate) {
    wait = {};
    wait.kind = Wait::Kind::FixedUpdate;
    return {false};
}

Sequence::Suspend Sequence::promise_type::await_transform(WaitUntil w) {
    wait = {};
    // Tested once here, so a condition that already holds costs no frame; an empty predicate
    // counts as met.
    if (!w.predicate || w.predicate()) return {true};
    wait.kind = Wait::Kind::Until;
    wait.predicate = std::move(w.predicate);
    return {false};
}

Sequence::Suspend Sequence::promise_type::await_transform(Sequence&& inner) {
    wait = {};
    if (!scheduler) return {true};
    // Start runs the inner body up to its first wait before returning, so an inner sequence that
    // never waits is already over here.
    SequenceHandle handle = scheduler->Start(std::move(inner), hasOwner ? owner.get() : nullptr);
    if (!handle.IsRunning()) return {true};
    wait.kind = Wait::Kind::Other;
    wait.other = handle;
    wait.nested = true;
    return {false};
}

Sequence::Suspend Sequence::promise_type::await_transform(const SequenceHandle& other) {
    wait = {};
    if (!other.IsRunning()) return {true};
    wait.kind = Wait::Kind::Other;
    wait.other = other;
    return {false};
}

Sequence::Suspend Sequence::promise_type::await_transform(const Awaitable& operation) {
    wait = {};
    if (operation.IsDone()) return {true};
    wait.kind = Wait::Kind::Poll;
    // Only the address is kept, so the operation has to outlive the wait.
    wait.poll = &operation;
    return {false};
}

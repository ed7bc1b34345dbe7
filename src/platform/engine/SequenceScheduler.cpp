/*
 * Drives started sequences from one suspension to the next: Start runs a body to its first wait,
 * Step tests the stored waits against its phase and the clocks, and Resume also wakes whoever
 * waited on a sequence that has ended. Stopping only sets a flag; Sweep frees ended entries later,
 * once no Step is under way.
 */
#include "platform/engine/SequenceScheduler.h"

#include <algorithm>

#include "platform/engine/Awaitable.h"
#include "platform/engine/Component.h"
#include "platform/engine/Debug.h"

namespace {

// In seconds. A wait due at 0.5 is over once the clock reads 0.499999, which absorbs the rounding
// of summed frame times.
constexpr double kClockSlack = 1e-6;

} // namespace

SequenceEntry::~SequenceEntry() {
    if (coro) coro.destroy();
}

SequenceHandle SequenceScheduler::Start(Sequence sequence, Component* owner) {
    auto coro = sequence.Release();
    if (!coro) return {};
    auto entry = std::make_shared<SequenceEntry>();
    entry->coro = coro;
    entry->id = nextId_++;
    auto& promise = coro.promise();
    // Set before the first Resume, since the body's first co_await may already read the clock or
    // start an inner sequence through these.
    promise.scheduler = this;
    promise.owner = Handle<Component>(owner);
    promise.hasOwner = owner != nullptr;
    entries_.push_back(entry);
    SequenceHandle handle{std::weak_ptr<SequenceEntry>(entry)};
    Resume(entry);
    if (stepping_ == 0) Sweep();
    return handle;
}

void SequenceScheduler::Stop(const SequenceHandle& sequence) {
    // A sequence awaiting an inner one it started takes it along, as if the inner were a plain call.
    for (auto entry = sequence.entry(); entry && !entry->stopped;) {
        entry->stopped = true;
        const auto& wait = entry->coro.promise().wait;
        // If A awaits B and B awaits C, each started by its wait, stopping A marks all three. A
        // sequence awaited through a handle is not nested and keeps running.
        entry = wait.kind == Sequence::Wait::Kind::Other && wait.nested ? wait.other.entry() : nullptr;
    }
    if (stepping_ == 0) Sweep();
}

void SequenceScheduler::StopAllOwnedBy(const Component* owner) {
    if (!owner) return;
    for (auto& entry : entries_) {
        const auto& promise = entry->coro.promise();
        // Inner sequences are started with the same owner, so they match here by themselves and no
        // chain has to be followed.
        if (promise.hasOwner && promise.owner.get() == owner) entry->stopped = true;
    }
    if (stepping_ == 0) Sweep();
}

bool SequenceScheduler::ReadyIn(const Sequence::Wait& wait, Phase phase, double scaled, double real) {
    using Kind = Sequence::Wait::Kind;
    switch (phase) {
    case Phase::Fixed: return wait.kind == Kind::FixedUpdate;
    // The fixed and end-of-frame steps serve only their own kind of wait; time, conditions and
    // other sequences are tested in the frame step alone.
    case Phase::EndOfFrame: return wait.kind == Kind::EndOfFrame;
    case Phase::Frame: break;
    }
    switch (wait.kind) {
    case Kind::NextFrame: return true;
    // A frame clock that adds 1/60 thirty times must still reach a half-second wait on frame 30.
    case Kind::Seconds: return scaled >= wait.until - kClockSlack;
    case Kind::Realtime: return real >= wait.until - kClockSlack;
    case Kind::Until: return wait.predicate();
    case Kind::Other: return !wait.other.IsRunning();
    case Kind::Poll: return wait.poll->IsDone();
    default: return false;
    }
}

void SequenceScheduler::Step(Phase phase) {
    ++stepping_;
    // Only what was waiting when the step began.
    const std::vector<std::shared_ptr<SequenceEntry>> waiting = entries_;
    for (const auto& entry : waiting) {
        if (entry->stopped || entry->finished || entry->executing) continue;
        auto& promise = entry->coro.promise();
        // Started for an owner that is gone by now: the body must not run again, as it may use
        // that component.
        if (promise.hasOwner && !promise.owner) {
            entry->stopped = true;
            continue;
        }
        bool ready = false;
        try {
            ready = ReadyIn(promise.wait, phase, scaledTime_, realTime_);
        } catch (...) {
            // Only the wait test can end up here, such as a throwing predicate; exceptions from a
            // body are caught in its promise.
            Debug::LogError("Sequence wait condition failed; the sequence is stopped");
            entry->stopped = true;
            continue;
        }
        if (ready) Resume(entry);
    }
    --stepping_;
    if (stepping_ == 0) Sweep();
}

void SequenceScheduler::Resume(const std::shared_ptr<SequenceEntry>& entry) {
    auto& promise = entry->coro.promise();
    // Saved before the wait is cleared, so that a timed wait coming next can count from this one's
    // due time.
    promise.endedKind = promise.wait.kind;
    promise.endedUntil = promise.wait.until;
    promise.wait = {};
    // Keeps Sweep from destroying the frame while its body runs, even when the sequence stops
    // itself.
    entry->executing = true;
    entry->coro.resume();
    entry->executing = false;
    if (!entry->coro.done()) return;
    entry->finished = true;
    // Whoever waits on this one goes on at once, as if the inner sequence had been a plain call.
    const std::vector<std::shared_ptr<SequenceEntry>> all = entries_;
    for (const auto& other : all) {
        if (other->stopped || other->finished || other->executing) continue;
        const auto& wait = other->coro.promise().wait;
        // This recurses: when C ends, B waiting on it runs on, and if B ends too, so does A's
        // wait, all within the same step.
        if (wait.kind == Sequence::Wait::Kind::Other && wait.other.entry() == entry) Resume(other);
    }
}

void SequenceScheduler::Sweep() {
    // Moving the dead ones out first: freeing a frame runs its locals' destructors, which may
    // start or stop other sequences.
    std::vector<std::shared_ptr<SequenceEntry>> dead;
    // Stable, so the remaining sequences keep being stepped in the order they were started.
    auto it = std::stable_partition(entries_.begin(), entries_.end(), [](const auto& e) {
        return !((e->finished || e->stopped) && !e->executing);
    });
    std::move(it, entries_.end(), std::back_inserter(dead));
    entries_.erase(it, entries_.end());
    dead.clear();
}

void SequenceScheduler::Clear() {
    auto all = std::move(entries_);
    entries_.clear();
    for (auto& e : all) e->stopped = true;
    all.clear();
}

// Ended entries can linger until the next Sweep, so the list's size would count too many.
int SequenceScheduler::runningCount() const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [](const auto& e) { return !e->finished && !e->stopped; }));
}

#pragma once
#include <coroutine>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Sequence.h"

class Component;

// One started sequence, owned by the scheduler.
struct SequenceEntry {
    std::coroutine_handle<Sequence::promise_type> coro;
    std::uint64_t id = 0;
    bool stopped = false;
    bool finished = false;
    bool executing = false;
    ~SequenceEntry();
};

// Runs the started sequences: the main loop steps it once per frame (after Update), once per
// fixed step and once at the end of the frame. A step resumes only the sequences that were
// waiting when it began; one started during the step runs at once up to its first wait.
class SequenceScheduler {
public:
    enum class Phase { Frame, Fixed, EndOfFrame };

    // The clocks the waits are measured against; the engine keeps them current.
    void SetClocks(double scaledTime, double realTime) { scaledTime_ = scaledTime; realTime_ = realTime; }
    double scaledTime() const { return scaledTime_; }
    double realTime() const { return realTime_; }

    // owner may be null (a sequence of the app itself).
    SequenceHandle Start(Sequence sequence, Component* owner);
    void Stop(const SequenceHandle& sequence);
    void StopAllOwnedBy(const Component* owner);
    void Step(Phase phase);
    // Frees every sequence (the engine shutting down).
    void Clear();

    int runningCount() const;

private:
    static bool ReadyIn(const Sequence::Wait& wait, Phase phase, double scaled, double real);
    void Resume(const std::shared_ptr<SequenceEntry>& entry);
    void Sweep();

    std::vector<std::shared_ptr<SequenceEntry>> entries_;
    std::uint64_t nextId_ = 1;
    double scaledTime_ = 0.0;
    double realTime_ = 0.0;
    int stepping_ = 0;
};

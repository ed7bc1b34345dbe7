#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

// Background threads for work too long for a frame: decoding a song, making a saved file durable.
// The main thread posts a job and checks once a frame whether it is done; only then does it take
// the result, so a job and the frame never touch the same data at the same time. The engine owns
// one for its jobs; on a virtual clock each frame may wait a while for them
// (Engine::SetWorkerWait) so that a headless run stays close to what a device shows. FileSync is
// the process's one thread for the disk syncs of saves.
class Workers {
public:
    // Raised when the job's result is no longer wanted; a long job checks it now and then.
    using StopFlag = std::atomic<bool>;

    template <class T>
    class Job;

    explicit Workers(int threads);
    // Jobs not begun are dropped; running ones are asked to stop and finished.
    ~Workers();
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    // Low jobs are background work nobody waits on (pictures decoding, the rest of a song that
    // already plays): they start only when no other job waits, so they never hold up a song's
    // start, and a bounded wait (Engine::SetWorkerWait) does not wait for them.
    enum class Priority { Normal, Low };

    // Runs work(stop) on a worker thread. The work must not touch the scene or the debug log (both
    // belong to the main thread): it hands everything back in its result.
    template <class T>
    Job<T> Run(std::function<T(const StopFlag&)> work, Priority priority = Priority::Normal);
    // Work nobody waits for that must still be done, even when the workers close (a file's sync):
    // it runs in the order posted. Same rule: no scene, no log.
    void Detach(std::function<void()> work);

    // The process's thread for disk syncs; it finishes what was posted before the process ends.
    static Workers& FileSync();

    // Waits until no job is queued or running, at most `seconds` of real time (negative: as long
    // as it takes). True when idle. With `low` false, low jobs do not count.
    bool WaitIdle(double seconds, bool low = true);
    int Busy(bool low = true) const;

private:
    struct Task {
        std::function<void()> run;
        bool mustRun = false;
        bool low = false;
    };
    void Post(Task task, Priority priority = Priority::Normal);
    void Loop();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Task> queue_;
    std::deque<Task> low_;
    int busy_ = 0;     // jobs queued or running
    int busyLow_ = 0;  // of which low
    bool quitting_ = false;
    std::vector<std::thread> threads_;
    int process_;
};

// The main thread's end of a job: done() once its result is whole, Take() to have it. Dropping
// it (or Cancel) raises the job's stop flag; its result, whenever it comes, is thrown away.
template <class T>
class Workers::Job {
public:
    Job() = default;
    Job(Job&&) noexcept = default;
    Job& operator=(Job&& other) noexcept {
        Cancel();
        state_ = std::move(other.state_);
        return *this;
    }
    ~Job() { Cancel(); }

    bool valid() const { return state_ != nullptr; }
    bool done() const { return state_ && state_->done.load(std::memory_order_acquire); }
    // The result (empty when the work threw); only once done().
    std::optional<T> Take() {
        if (!done()) return std::nullopt;
        std::optional<T> out = std::move(state_->result);
        state_.reset();
        return out;
    }
    void Cancel() {
        if (state_) state_->stop.store(true, std::memory_order_relaxed);
        state_.reset();
    }

private:
    friend class Workers;
    struct State {
        StopFlag stop{false};
        std::atomic<bool> done{false};
        std::optional<T> result;  // written by the worker before done, read by the main thread after
    };
    explicit Job(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

template <class T>
Workers::Job<T> Workers::Run(std::function<T(const StopFlag&)> work, Priority priority) {
    auto state = std::make_shared<typename Job<T>::State>();
    Post({[state, work = std::move(work)] {
        if (!state->stop.load(std::memory_order_relaxed)) {
            try {
                state->result.emplace(work(state->stop));
            } catch (...) {
                state->result.reset();
            }
        }
        state->done.store(true, std::memory_order_release);
    }},
         priority);
    return Job<T>(std::move(state));
}

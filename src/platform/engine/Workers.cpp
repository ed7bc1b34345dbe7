#include "platform/engine/Workers.h"

#include <chrono>

#include <unistd.h>

Workers::Workers(int threads) : process_(::getpid()) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Loop(); });
}

Workers::~Workers() {
    {
        std::lock_guard lock(mutex_);
        quitting_ = true;
        const auto before = queue_.size() + low_.size();
        std::erase_if(queue_, [](const Task& t) { return !t.mustRun; });
        busyLow_ -= static_cast<int>(low_.size());
        low_.clear();  // only jobs (never Detach) are low
        busy_ -= static_cast<int>(before - queue_.size());
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

Workers& Workers::FileSync() {
    static Workers sync(1);
    return sync;
}

void Workers::Detach(std::function<void()> work) { Post({std::move(work), true}); }

void Workers::Post(Task task, Priority priority) {
    // A forked child (a test kills one in the middle of a save) has none of the threads, and
    // must not touch a lock one of them may have held: its work is done at once.
    if (::getpid() != process_) {
        task.run();
        return;
    }
    {
        std::lock_guard lock(mutex_);
        task.low = priority == Priority::Low;
        if (task.low) ++busyLow_;
        (task.low ? low_ : queue_).push_back(std::move(task));
        ++busy_;
    }
    wake_.notify_one();
}

void Workers::Loop() {
    for (;;) {
        Task task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return quitting_ || !queue_.empty() || !low_.empty(); });
            std::deque<Task>& from = queue_.empty() ? low_ : queue_;
            if (from.empty()) return;
            task = std::move(from.front());
            from.pop_front();
        }
        try {
            task.run();
        } catch (...) {
            // Jobs hand their failures back in their results; nothing may end the thread.
        }
        task.run = nullptr;  // what it held goes before the job counts as finished
        {
            std::lock_guard lock(mutex_);
            --busy_;
            if (task.low) --busyLow_;
        }
        idle_.notify_all();
    }
}

bool Workers::WaitIdle(double seconds, bool low) {
    std::unique_lock lock(mutex_);
    const auto idle = [this, low] { return (low ? busy_ : busy_ - busyLow_) == 0; };
    if (seconds < 0.0) {
        idle_.wait(lock, idle);
        return true;
    }
    return idle_.wait_for(lock, std::chrono::duration<double>(seconds), idle);
}

int Workers::Busy(bool low) const {
    std::lock_guard lock(mutex_);
    return low ? busy_ : busy_ - busyLow_;
}

#pragma once
#include <memory>

struct SequenceEntry;

// A weak reference to a started sequence: running until it returns or is stopped. A sequence can
// co_await one to wait until it ends.
class SequenceHandle {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::weak_ptr<SequenceEntry> entry) : entry_(std::move(entry)) {}
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    std::shared_ptr<SequenceEntry> entry() const { return entry_.lock(); }
    friend bool operator==(const SequenceHandle& a, const SequenceHandle& b) {
        return !a.entry_.owner_before(b.entry_) && !b.entry_.owner_before(a.entry_);
    }

private:
    std::weak_ptr<SequenceEntry> entry_;
};

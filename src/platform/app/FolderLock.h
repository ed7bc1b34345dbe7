#pragma once
#include <string>

// Keeps a second copy of the program off a data folder that one is using: two copies on one
// folder would each save over the other's changes. An advisory lock (flock) on a file in the
// folder, held while this lives; the system lets it go when the process ends, however it ends.
class FolderLock {
public:
    static constexpr const char* FileName = ".lock";

    enum class State {
        Taken,       // held until this is destroyed
        InUse,       // another process (or another lock in this one) holds it
        Unavailable, // no lock file can be made or opened there (a read-only folder)
    };

    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State state() const { return state_; }
    // Why the lock is not taken, for the log; empty when it is.
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    State state_ = State::Unavailable;
    std::string error_;
};

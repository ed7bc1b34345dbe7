/*
 * Tries once, without waiting, for an exclusive flock on the folder's lock file; the open
 * descriptor carries the lock, so closing it in the destructor gives it up.
 */
#include "platform/app/FolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

FolderLock::FolderLock(const std::string& folder) {
    const std::string path = folder + "/" + FileName;
    // O_CLOEXEC keeps a program started from this one from inheriting the descriptor and holding
    // the lock on.
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A lock file left by an earlier run in a folder that has since become read-only still locks.
    if (fd_ < 0) fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        error_ = std::string("cannot open ") + path + ": " + std::strerror(errno);
        return;
    }
    int rc;
    do {
        rc = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        state_ = State::Taken;
        return;
    }
    state_ = errno == EWOULDBLOCK ? State::InUse : State::Unavailable;
    error_ = std::string("cannot lock ") + path + ": " + std::strerror(errno);
    ::close(fd_);
    fd_ = -1;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

/*
 * Replaces whole files by writing a temp file beside the target and renaming it over, and reads
 * them back as strings. Write works on the calling thread, then passes the still open descriptor
 * to a job on the file-sync thread. Failures there collect in a mutex-guarded list, which the next
 * Write or WaitForSyncs logs.
 */
#include "platform/store/AtomicFile.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Workers.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace {

// "a/b.json" gives "a", "/b.json" gives "/" and a bare "b.json" gives ".".
std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Makes the rename itself durable: without it a power cut could bring the old name back.
void SyncFolder(const std::string& path) {
    const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// What the sync thread could not do, for the main thread to log at its next file call.
struct SyncFailures {
    std::mutex mutex;
    std::vector<std::string> lines;
};

SyncFailures& Failures() {
    static SyncFailures failures;
    return failures;
}

void LogSyncFailures() {
    std::vector<std::string> lines;
    {
        std::lock_guard lock(Failures().mutex);
        // Swapped out under the lock and logged after it, so logging does not hold up the sync
        // thread.
        lines.swap(Failures().lines);
    }
    for (const auto& line : lines) Debug::LogError(line);
}

// The disk syncs of a replacement, on the sync thread: the frame that saved goes on at once.
void SyncLater(int fd, std::string path) {
    Workers::FileSync().Detach([fd, path = std::move(path)] {
        const bool synced = ::fsync(fd) == 0;
        // Taken before close, which may overwrite errno.
        const int error = errno;
        ::close(fd);
        if (!synced) {
            std::lock_guard lock(Failures().mutex);
            Failures().lines.push_back("Could not sync " + path + ": " + std::strerror(error));
        }
        SyncFolder(path);
    });
}

} // namespace

std::string AtomicFile::TempPath(const std::string& path) { return path + ".tmp"; }

bool AtomicFile::Write(const std::string& path, std::string_view text) {
    LogSyncFailures();
    const std::string temp = TempPath(path);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Debug::LogError("Could not write " + temp + ": " + std::strerror(errno));
        return false;
    }
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A short write goes round again from done; one of 0 bytes counts as a full disk, or the
        // loop might never end.
        if (n <= 0) {
            Debug::LogError("Could not write " + temp + ": " + std::strerror(n < 0 ? errno : ENOSPC));
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        Debug::LogError("Could not replace " + path + ": " + std::strerror(errno));
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    // The job owns fd from here and closes it. A descriptor follows the file and not its name, so
    // it still reaches the new text after the rename.
    SyncLater(fd, path);
    return true;
}

void AtomicFile::WaitForSyncs() {
    Workers::FileSync().WaitIdle(-1.0);
    LogSyncFailures();
}

std::optional<std::string> AtomicFile::Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file sets failbit on text, not on in, so it comes back as an empty string.
    if (in.bad()) return std::nullopt;
    return text.str();
}

/*
 * Replaces a file's contents so that a reader finds either the old text or the new, not a
 * half-written mix. The text goes to a temporary file beside the target, is flushed to disk, and
 * is then renamed over the target. A failure before the rename succeeds leaves the target
 * untouched and removes the temporary file.
 */
#include "core/AtomicFile.h"

#include "platform/engine/Debug.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    // A bare file name lies in the current folder, and "/name" in the root, where cutting at the
    // slash would leave an empty path.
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

} // namespace

std::string AtomicFile::TempPath(const std::string& path) { return path + ".tmp"; }

bool AtomicFile::Write(const std::string& path, std::string_view text) {
    const std::string temp = TempPath(path);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Debug::LogError("Could not write " + temp + ": " + std::strerror(errno));
        return false;
    }
    std::size_t done = 0;
    while (done < text.size()) {
        // One write may take only part of the text, so the loop continues from the bytes already
        // accepted.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A result of 0 sets no errno, so it is reported as a full disk.
            Debug::LogError("Could not write " + temp + ": " + std::strerror(n < 0 ? errno : ENOSPC));
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    // The descriptor is closed whichever of the two fails first.
    const bool synced = ::fsync(fd) == 0;
    // Saved at once because close may overwrite errno.
    const int syncError = errno;
    const bool closed = ::close(fd) == 0;
    if (!synced || !closed) {
        Debug::LogError("Could not write " + temp + ": " + std::strerror(synced ? errno : syncError));
        ::unlink(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        Debug::LogError("Could not replace " + path + ": " + std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(path);
    return true;
}

std::optional<std::string> AtomicFile::Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file is not a failure: it gives an empty string, while an unopenable one gives
    // nothing.
    if (in.bad()) return std::nullopt;
    return text.str();
}

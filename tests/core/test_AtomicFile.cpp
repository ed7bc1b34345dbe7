#include "platform/store/AtomicFile.h"
#include "platform/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using enginetest::LogCapture;
using enginetest::TempDir;

TEST(AtomicFile, ReplacesTheWholeFileAndLeavesNoTemporaryBehind) {
    TempDir dir;
    const std::string path = dir.str() + "/table.csv";
    ASSERT_TRUE(AtomicFile::Write(path, "old\n"));
    ASSERT_TRUE(AtomicFile::Write(path, "new\n"));
    EXPECT_EQ(AtomicFile::Read(path), "new\n");
    EXPECT_FALSE(std::filesystem::exists(AtomicFile::TempPath(path)));
    EXPECT_EQ(AtomicFile::Read(dir.str() + "/missing.csv"), std::nullopt);
}

int OpenDescriptors() {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

// fsync fails on a pipe (EINVAL): the failure is said, and no descriptor is left open however
// often it happens.
TEST(AtomicFile, AFailedSyncClosesItsFileAndSaysSo) {
    TempDir dir;
    LogCapture log;
    const std::string path = dir.str() + "/table.csv";
    const std::string temp = AtomicFile::TempPath(path);
    AtomicFile::WaitForSyncs(); // files of earlier saves are closed once their syncs are done
    const int before = OpenDescriptors();
    for (int i = 0; i < 5; ++i) {
        // A reader first, or opening the pipe to write would wait for one.
        ASSERT_EQ(::mkfifo(temp.c_str(), 0600), 0);
        const int reader = ::open(temp.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        AtomicFile::Write(path, "new\n");
        AtomicFile::WaitForSyncs();
        ::close(reader);
        std::filesystem::remove(temp);
        std::filesystem::remove(path);
    }
    EXPECT_EQ(OpenDescriptors(), before);
    EXPECT_EQ(log.Count("Could not sync"), 5);
}

TEST(AtomicFile, AFailedReplacementKeepsTheOldFileAndSaysWhy) {
    TempDir dir;
    LogCapture log;
    // A folder where the file should be: the rename cannot go through.
    const std::string blocked = dir.str() + "/blocked.csv";
    std::filesystem::create_directories(blocked + "/inside");
    EXPECT_FALSE(AtomicFile::Write(blocked, "text"));
    EXPECT_TRUE(std::filesystem::is_directory(blocked + "/inside"));
    EXPECT_FALSE(std::filesystem::exists(AtomicFile::TempPath(blocked)));
    // A folder that does not exist: the temporary cannot even be made.
    EXPECT_FALSE(AtomicFile::Write(dir.str() + "/no/such/folder.csv", "text"));
    EXPECT_EQ(log.Count("Could not"), 2);
}

TEST(AtomicFile, AProcessKilledWhileSavingLeavesTheOldOrTheNewTextWhole) {
    TempDir dir;
    const std::string path = dir.str() + "/table.csv";
    const std::string a(2 << 20, 'a');
    const std::string b(2 << 20, 'b');
    ASSERT_TRUE(AtomicFile::Write(path, a));
    for (int attempt = 0; attempt < 3; ++attempt) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i) AtomicFile::Write(path, i % 2 ? a : b);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(30 + 20 * attempt));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        const auto text = AtomicFile::Read(path);
        ASSERT_TRUE(text);
        EXPECT_TRUE(*text == a || *text == b) << "a torn file of " << text->size() << " bytes";
    }
}

} // namespace

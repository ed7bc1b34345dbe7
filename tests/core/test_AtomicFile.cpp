#include "core/AtomicFile.h"
#include "platform/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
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

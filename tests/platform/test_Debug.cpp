/*
 * Sends lines through Debug and compares what reaches the listener, the log file and standard
 * error. Debug's settings are static and outlast a test, so the tests that change the listener,
 * echo or level put them back before they end. The log file is let go before its contents or final
 * size are checked. One test fills the file over many runs to show that its size stays bounded.
 */
#include "platform/engine/Debug.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Captured {
    std::vector<std::pair<Debug::Level, std::string>> lines;
};

void Capture(Debug::Level level, std::string_view message, void* user) {
    // The user pointer must be the Captured given to SetListener. The text is copied, so the
    // stored lines do not depend on the caller's buffer.
    static_cast<Captured*>(user)->lines.emplace_back(level, std::string(message));
}

TEST(Debug, WritesEachLineToListenerAndFileWithLevelPrefix) {
    const enginetest::TempDir temp;
    const auto path = temp.path() / "debug.log";
    Captured captured;
    Debug::SetEchoToStderr(false);
    Debug::SetListener(Capture, &captured);
    ASSERT_TRUE(Debug::SetLogFile(path.string()));

    Debug::Log("plain");
    Debug::LogWarning("careful");
    Debug::LogError("broken");

    Debug::SetLogFile("");
    // The listener holds the address of a local variable, so it is removed before that variable
    // goes out of scope.
    Debug::SetListener(nullptr, nullptr);
    Debug::SetEchoToStderr(true);

    ASSERT_EQ(captured.lines.size(), 3u);
    EXPECT_EQ(captured.lines[1].first, Debug::Level::Warning);
    const std::string all = enginetest::ReadFile(path);
    EXPECT_EQ(all, "plain\n[warning] careful\n[error] broken\n");
}

// Appended on every start and by every line, the log would grow for ever: it keeps the current
// file and one previous file, each of about the limit, and starts over on the next open when full.
TEST(Debug, TheLogFileKeepsTheCurrentAndOnePreviousFileOfBoundedSize) {
    namespace fs = std::filesystem;
    const enginetest::TempDir temp;
    const fs::path path = temp.path() / "debug.log";
    const fs::path previous = path.string() + ".1";
    Debug::SetEchoToStderr(false);
    constexpr std::size_t limit = 1000;
    const std::string line(19, 'x'); // 20 bytes with its line end
    for (int run = 0; run < 30; ++run) {
        ASSERT_TRUE(Debug::SetLogFile(path.string(), limit));
        // A run writes 400 bytes here and 13 or 14 in the closing line. Three runs in one file
        // would make 1239 bytes, more than the checks below allow, so the file has to turn over by
        // the third run.
        for (int i = 0; i < 20; ++i) Debug::Log(line);
        Debug::Log("end of run " + std::to_string(run));
        Debug::SetLogFile("");
        // The margin of 20 bytes lets one whole line cross the limit.
        ASSERT_LE(fs::file_size(path), limit + 20) << "run " << run;
        if (fs::exists(previous)) {
            ASSERT_LE(fs::file_size(previous), limit + 20) << "run " << run;
        }
    }
    const std::string current = enginetest::ReadFile(path);
    EXPECT_TRUE(current.ends_with("end of run 29\n"));
    EXPECT_TRUE(fs::exists(previous));
    // A file left over the limit by an older build is set aside on the next open.
    std::ofstream(path, std::ios::trunc) << std::string(5000, 'y');
    ASSERT_TRUE(Debug::SetLogFile(path.string(), limit));
    Debug::Log("fresh");
    Debug::SetLogFile("");
    Debug::SetEchoToStderr(true);
    // "fresh" and its line end are the 6 bytes of the new file; the 5000 old bytes have moved
    // whole into the previous file, replacing what it held.
    EXPECT_EQ(fs::file_size(path), 6u);
    EXPECT_EQ(fs::file_size(previous), 5000u);
}

TEST(Debug, StandardErrorShowsOnlyTheLevelsAskedForWhileTheFileKeepsEveryLine) {
    const enginetest::TempDir temp;
    const auto path = temp.path() / "debug.log";
    ASSERT_TRUE(Debug::SetLogFile(path.string()));
    Debug::SetStderrLevel(Debug::Level::Warning);
    testing::internal::CaptureStderr();
    Debug::Log("developer detail");
    Debug::LogWarning("careful");
    Debug::LogError("broken");
    // Ends the capture, so it has to follow the three log calls; the level is restored afterwards.
    const std::string shown = testing::internal::GetCapturedStderr();
    Debug::SetStderrLevel(Debug::Level::Info);
    Debug::SetLogFile("");
    EXPECT_EQ(shown, "[warning] careful\n[error] broken\n");
    const std::string all = enginetest::ReadFile(path);
    EXPECT_EQ(all, "developer detail\n[warning] careful\n[error] broken\n");
}

TEST(Debug, UnwritableLogFileIsReportedNotFatal) {
    EXPECT_FALSE(Debug::SetLogFile("/nonexistent-dir/x/y.log"));
    // After a failed open, logging must still work without a file.
    Debug::Log("still fine");
}

} // namespace

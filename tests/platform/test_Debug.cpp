#include "platform/engine/Debug.h"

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
    static_cast<Captured*>(user)->lines.emplace_back(level, std::string(message));
}

TEST(Debug, WritesEachLineToListenerAndFileWithLevelPrefix) {
    auto path = std::filesystem::temp_directory_path() / "songroad_debug_test.log";
    std::filesystem::remove(path);
    Captured captured;
    Debug::SetEchoToStderr(false);
    Debug::SetListener(Capture, &captured);
    ASSERT_TRUE(Debug::SetLogFile(path.string()));

    Debug::Log("plain");
    Debug::LogWarning("careful");
    Debug::LogError("broken");

    Debug::SetLogFile("");
    Debug::SetListener(nullptr, nullptr);
    Debug::SetEchoToStderr(true);

    ASSERT_EQ(captured.lines.size(), 3u);
    EXPECT_EQ(captured.lines[1].first, Debug::Level::Warning);
    std::ifstream in(path);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all, "plain\n[warning] careful\n[error] broken\n");
    std::filesystem::remove(path);
}

TEST(Debug, StandardErrorShowsOnlyTheLevelsAskedForWhileTheFileKeepsEveryLine) {
    auto path = std::filesystem::temp_directory_path() / "songroad_debug_level_test.log";
    std::filesystem::remove(path);
    ASSERT_TRUE(Debug::SetLogFile(path.string()));
    Debug::SetStderrLevel(Debug::Level::Warning);
    testing::internal::CaptureStderr();
    Debug::Log("developer detail");
    Debug::LogWarning("careful");
    Debug::LogError("broken");
    const std::string shown = testing::internal::GetCapturedStderr();
    Debug::SetStderrLevel(Debug::Level::Info);
    Debug::SetLogFile("");
    EXPECT_EQ(shown, "[warning] careful\n[error] broken\n");
    std::ifstream in(path);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all, "developer detail\n[warning] careful\n[error] broken\n");
    std::filesystem::remove(path);
}

TEST(Debug, UnwritableLogFileIsReportedNotFatal) {
    EXPECT_FALSE(Debug::SetLogFile("/nonexistent-dir/x/y.log"));
    Debug::Log("still fine");
}

} // namespace

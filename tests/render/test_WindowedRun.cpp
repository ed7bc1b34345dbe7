// A run in a window (the offscreen video driver here) ends at --frames or --seconds as a headless
// one does, with its status line, so that a windowed session can be measured.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/app/App.h"
#include "platform/app/AppOptions.h"

namespace {

// --frames and --seconds end a windowed run as they end a headless one.
TEST(App, FramesAndSecondsStopAWindowedRun) {
    namespace fs = std::filesystem;
    struct Case {
        std::optional<long long> frames;
        std::optional<double> seconds;
    };
    for (const Case& c : {Case{3, std::nullopt}, Case{std::nullopt, 0.2}}) {
        AppOptions o;
        o.quiet = true;
        o.logToFile = false;
        o.dataDir = (fs::temp_directory_path() / ("songroad_windowed_" + std::to_string(::getpid()))).string();
        o.startScene.clear();
        o.frames = c.frames;
        o.seconds = c.seconds;
        {
            App app(o);
            ASSERT_TRUE(app.Init());
            if (app.headless()) GTEST_SKIP() << "no window can be opened here";
            EXPECT_EQ(app.Run(), 0);
            if (c.frames) {
                EXPECT_EQ(app.framesRun(), *c.frames);
            }
            if (c.seconds) {
                EXPECT_GE(app.Status().value("seconds", 0.0), *c.seconds - 0.02);
            }
            EXPECT_FALSE(app.Status().value("headless", true));
        }
        fs::remove_all(o.dataDir);
    }
}

} // namespace

// A frame of the first song's run as a player sees it, drawn through the game's window path (the
// offscreen video driver, the GLES renderer, the real clock) while the autoplay driver steers,
// captured by the engine's screen capture and written to build/.../run_frame.png for a person to
// look at. The test checks that the capture holds a picture (many colours, neither blank nor flat).
#include <gtest/gtest.h>

#include <filesystem>

#include "AutoPlayer.h"
#include "SongroadGame.h"
#include "core/GSetting.h"
#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/render/ImageFile.h"
#include "render/RenderShots.h"
#include "run/GameController.h"
#include "run/InfiniteRun.h"

namespace {

namespace fs = std::filesystem;

// Play time at which the frame is taken: the first rows, gold and a gate are on screen.
constexpr float kCaptureAt = 4.0f;

TEST(RunFrame, TheFirstSongsRunIsCapturedFromTheWindow) {
    fs::path out;
    {
        rendertest::GameWindow window("run-frame", "");
        if (!window.open()) GTEST_SKIP() << "no offscreen window could be opened here";
        App& app = window.app();
        AutoPlayer::Spawn();
        ASSERT_TRUE(StepToFirstSong(app));
        const auto reached = [] {
            const InfiniteRun* run = InfiniteRun::Instance.get();
            return GameController::Instance && GameController::Instance->isPlaying && run && run->positionTimer >= kCaptureAt;
        };
        rendertest::StepSecondsUntil(app, reached, 90.0);
        ASSERT_TRUE(reached()) << "the run did not get to " << kCaptureAt << " s";
        EXPECT_FALSE(AutoPlayer::RunOver());
        out = window.Shots("").Capture("run_frame");
    }

    ImageFile::Image image;
    std::string error;
    ASSERT_TRUE(ImageFile::Load(out, false, image, error)) << error;
    EXPECT_GT(image.width, 0);
    EXPECT_GT(image.height, image.width);  // portrait
    rendertest::ExpectPicture(out, 200u, 7);
}

} // namespace

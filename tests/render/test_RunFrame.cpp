// A frame of the first song's run as a player sees it, drawn through the game's window path (the
// offscreen video driver, the GLES renderer, the real clock) while the autoplay driver steers,
// captured by the engine's screen capture and written to build/.../run_frame.png for a person to
// look at. The test checks that the capture holds a picture (many colours, neither blank nor flat).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>

#include "AutoPlayer.h"
#include "SongroadGame.h"
#include "StartUpStandIn.h"
#include "core/GSetting.h"
#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/ImageFile.h"
#include "platform/render/ScreenCapture.h"
#include "run/GameController.h"
#include "run/InfiniteRun.h"

namespace {

namespace fs = std::filesystem;

// Play time at which the frame is taken: the first rows, gold and a gate are on screen.
constexpr float kCaptureAt = 4.0f;

TEST(RunFrame, TheFirstSongsRunIsCapturedFromTheWindow) {
    const fs::path data = fs::temp_directory_path() / "songroad-run-frame";
    fs::remove_all(data);
    AppOptions options;
    options.folderName = "songroad";
    options.title = "Songroad";
    options.dataDir = data.string();
    options.assetsDir = (fs::path(SONGROAD_BIN_DIR) / "assets").string();
    options.startScene = "2.Game";
    options.quiet = true;
    fs::path captured;
    {
        App app(options);
        ASSERT_TRUE(app.Init());
        if (!app.window()) GTEST_SKIP() << "no offscreen window could be opened here";
        SetUpGame(app);
        ASSERT_TRUE(StartUpStandIn::SelectFirstSong(app));
        GameObject& driver = GameObject::Create("AutoPlayer");
        app.engine().DontDestroyOnLoad(driver);
        driver.AddComponent<AutoPlayer>();
        app.Start();
        // The window's clock is real: the run reaches the moment as fast as the frames are drawn.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        const auto reached = [] {
            const InfiniteRun* run = InfiniteRun::Instance.get();
            return GameController::Instance && GameController::Instance->isPlaying && run && run->positionTimer >= kCaptureAt;
        };
        while (!reached() && std::chrono::steady_clock::now() < deadline) app.Step();
        ASSERT_TRUE(reached()) << "the run did not get to " << kCaptureAt << " s";
        EXPECT_FALSE(AutoPlayer::RunOver());
        ASSERT_TRUE(ScreenCapture::CaptureScreenshot("run_frame.png"));
        captured = data / "run_frame.png";
        // The capture is written at the end of the next drawn frame; a loaded machine may need a few.
        for (int i = 0; i < 30 && !fs::exists(captured); ++i) app.Step();
        ASSERT_TRUE(fs::exists(captured));
    }
    TearDownGame();
    GSetting::ListSong.clear();
    const fs::path out = fs::path(SONGROAD_BIN_DIR) / "run_frame.png";
    fs::copy_file(captured, out, fs::copy_options::overwrite_existing);
    fs::remove_all(data);

    ImageFile::Image image;
    std::string error;
    ASSERT_TRUE(ImageFile::Load(out, false, image, error)) << error;
    EXPECT_GT(image.width, 0);
    EXPECT_GT(image.height, image.width);  // portrait
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4 * 7) {
        colours.insert((image.rgba[i] >> 3) << 10 | (image.rgba[i + 1] >> 3) << 5 | (image.rgba[i + 2] >> 3));
    }
    EXPECT_GT(colours.size(), 200u) << "the capture looks blank or flat";
}

} // namespace

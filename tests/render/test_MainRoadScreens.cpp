#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "SongroadGame.h"
#include "core/GSetting.h"
#include "data/FileDownloader.h"
#include "data/RemoteCfg.h"
#include "data/SongItemData.h"
#include "platform/MirrorServer.h"
#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/ScreenCapture.h"
#include "run/EndGame.h"
#include "run/GameController.h"
#include "screens/InitController.h"
#include "screens/UISupport.h"
#include "platform/ui/Image.h"

namespace fs = std::filesystem;

namespace {

// The screens around the run in a real window on the offscreen driver, captured into the build
// tree: start-up's loading screen (its blinking picture on), the download bar half way (a mirror
// that stops at half the file), and the result screen with three stars once its stars are in.
TEST(MainRoadScreens, LoadingScreenDownloadBarAndResultAreCaptured) {
    enginetest::MirrorServer server(std::string(SONGROAD_SOURCE_DIR) + "/mirror");
    ASSERT_TRUE(server.running());
    const fs::path data = fs::temp_directory_path() / "songroad-main-road-screens";
    fs::remove_all(data);
    AppOptions options;
    options.folderName = "songroad";
    options.title = "Songroad";
    options.dataDir = data.string();
    options.assetsDir = (fs::path(SONGROAD_BIN_DIR) / "assets").string();
    options.startScene = "";
    options.quiet = true;
    options.server = server.base() + "stall/";
    std::vector<fs::path> shots;
    {
        App app(options);
        ASSERT_TRUE(app.Init());
        if (!app.window()) GTEST_SKIP() << "no offscreen window could be opened here";
        SetUpGame(app);
        app.engine().scenes().RequestLoad("0.Init");
        app.engine().scenes().ProcessPending();
        // Real time: each wait is bounded by the wall clock.
        auto stepUntil = [&](const std::function<bool()>& done, int seconds) {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
            while (!done() && std::chrono::steady_clock::now() < end) {
                if (RemoteCfg* cfg = RemoteCfg::instance.get(); cfg && !RemoteCfg::loaded) cfg->isEndLoad = true;
                app.Step();
            }
            return done();
        };
        auto capture = [&](const std::string& name) {
            ASSERT_TRUE(ScreenCapture::CaptureScreenshot(name));
            app.Step();
            shots.push_back(data / name);
        };

        ASSERT_TRUE(stepUntil([] {
            const InitController* init = InitController::Instance.get();
            return init && init->sprLoading && init->sprLoading->gameObject().activeInHierarchy();
        }, 20));
        capture("startup_loading.png");

        ASSERT_TRUE(stepUntil([&] { return app.engine().scenes().activeScene() == "2.Game" && GameController::Instance; }, 30));
        GSetting::SelectedPath = "ode_to_joy.mp3";
        GSetting::SelectedId = SongItemData::GetIndexByPath(GSetting::SelectedPath);
        UISupport::Instance->LoadLevel("2.Game");
        ASSERT_TRUE(stepUntil([] { return FileDownloader::Instance && FileDownloader::Instance->GetProgress() >= 0.5f; }, 20));
        for (int i = 0; i < 5; ++i) app.Step();
        capture("download_bar_half.png");
        if (FileDownloader::Instance->www) FileDownloader::Instance->www->Abort();
        FileDownloader::Instance->StopAllSequences();
        FileDownloader::Instance->isDownloading = false;
        UISupport::Instance->LoadLevelDone();
        stepUntil([] { return false; }, 1);

        GameController& game = *GameController::Instance;
        game.isWin = true;
        game.totalScore = 5310;
        game.totalGold = 71;
        game.isShowEndGame = true;
        EndGame::Instance->Init();
        ASSERT_TRUE(stepUntil([] { return EndGame::Instance->AnimationDone(); }, 20));
        stepUntil([] { return false; }, 1);
        capture("result_three_stars.png");
    }
    TearDownGame();
    GSetting::ListSong.clear();
    for (const fs::path& shot : shots) {
        ASSERT_TRUE(fs::exists(shot)) << shot;
        const fs::path out = fs::path(SONGROAD_BIN_DIR) / shot.filename();
        fs::copy_file(shot, out, fs::copy_options::overwrite_existing);
        std::printf("written to %s\n", out.c_str());
    }
    fs::remove_all(data);
}

} // namespace

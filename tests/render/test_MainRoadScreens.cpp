#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "SongroadGame.h"
#include "core/GSetting.h"
#include "data/FileDownloader.h"
#include "data/SongItemData.h"
#include "platform/MirrorServer.h"
#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "run/EndGame.h"
#include "render/RenderShots.h"
#include "run/GameController.h"
#include "run/InfiniteRun.h"
#include "screens/InitController.h"
#include "screens/HomeController.h"
#include "services/UISupport.h"
#include "platform/ui/Image.h"

namespace fs = std::filesystem;

namespace {

// The screens around the run in a real window on the offscreen driver, captured into the build
// tree: start-up's loading screen (its blinking picture on) and the result screen with three stars
// on a first start, then on the next start the download bar half way (a mirror that stops at half
// the file).
class MainRoadScreens : public ::testing::Test {
protected:
    void SetUp() override { fs::remove_all(data_); }
    void TearDown() override { fs::remove_all(data_); }

    // One session of the game from "0.Init"; false when no window could be opened.
    bool Session(const std::string& server, const std::function<void(App&)>& body) {
        AppOptions options = rendertest::WindowOptions(data_, "");
        options.server = server;
        bool windowed = false;
        {
            App app(options);
            if (!app.Init()) return false;
            windowed = app.window() != nullptr;
            if (windowed) {
                SetUpGame(app);
                app.engine().scenes().RequestLoad("0.Init");
                app.engine().scenes().ProcessPending();
                body(app);
            }
        }
        TearDownGame();
        GSetting::ListSong.clear();
        return windowed;
    }
    // Each wait is bounded in game time (the window's clock is virtual).
    static bool StepUntil(App& app, const std::function<bool()>& done, int seconds) {
        return rendertest::StepSecondsUntil(app, done, seconds);
    }
    void Capture(App& app, const std::string& name) {
        const fs::path out = rendertest::RenderShots(app, data_, "").Capture(name);
        std::printf("written to %s\n", out.c_str());
    }

    fs::path data_ = fs::temp_directory_path() / ("songroad-main-road-screens-" + std::to_string(::getpid()));
};

TEST_F(MainRoadScreens, LoadingScreenResultAndDownloadBarAreCaptured) {
    enginetest::MirrorServer server(std::string(SONGROAD_SOURCE_DIR) + "/mirror");
    ASSERT_TRUE(server.running());
    const bool windowed = Session(server.base() + "ok/", [&](App& app) {
        ASSERT_TRUE(StepUntil(app, [] {
            const InitController* init = InitController::Instance.get();
            return init && init->sprLoading && init->sprLoading->gameObject().activeInHierarchy();
        }, 20));
        Capture(app, "startup_loading");

        // The first start's run, its loading screen gone; then its result as a won song shows it.
        ASSERT_TRUE(StepUntil(app, [] {
            const UISupport* ui = UISupport::Instance.get();
            return GameController::Instance && ui && !ui->isSwitching() && !ui->TutorialBackground->gameObject().activeSelf();
        }, 60));
        GameController& game = *GameController::Instance;
        game.isWin = true;
        game.totalScore = 5310;
        game.totalGold = 71;
        game.isShowEndGame = true;
        EndGame::Instance->Init();
        ASSERT_TRUE(StepUntil(app, [] { return EndGame::Instance->AnimationDone(); }, 20));
        StepUntil(app, [] { return false; }, 1);
        // The achievement notices the run raised wait below the edge while the result's buttons
        // are there: this picture shows the buttons free.
        Capture(app, "result_with_notice_waiting");
        // The notices are closed for the pictures that follow.
        if (GameObject* popups = UISupport::Instance->popupParent.get()) {
            for (int i = 0; i < popups->transform().childCount(); ++i) {
                EngineObject::Destroy(popups->transform().GetChild(i).gameObject());
            }
        }
        StepUntil(app, [] { return false; }, 1);
        Capture(app, "result_three_stars");

        // The same window on a run that died on the first road: no star, the empty slots kept.
        EndGame::Instance->Close();
        StepUntil(app, [] { return false; }, 1);
        game.isWin = false;
        game.totalScore = 120;
        game.totalGold = 3;
        InfiniteRun::Instance->positionTimer = 5.0f;
        EndGame::Instance->Init();
        ASSERT_TRUE(StepUntil(app, [] { return EndGame::Instance->AnimationDone(); }, 20));
        StepUntil(app, [] { return false; }, 1);
        Capture(app, "result_no_star");
    });
    if (!windowed) GTEST_SKIP() << "no offscreen window could be opened here";

    Session(server.base() + "stall/", [&](App& app) {
        ASSERT_TRUE(StepUntil(app, [] { return HomeController::Instance != nullptr; }, 30));
        HomeController::Instance->PlaySong("ode_to_joy.mp3");
        ASSERT_TRUE(StepUntil(app, [] { return FileDownloader::Instance && FileDownloader::Instance->GetProgress() >= 0.5f; }, 20));
        for (int i = 0; i < 5; ++i) app.Step();
        Capture(app, "download_bar_half");
    });
}

} // namespace

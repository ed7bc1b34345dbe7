/*
 * Plays the opening of a run in the "2.Game" scene through a TestDriver. It checks that the named
 * scene objects exist, waits for the play button, which shows once the roads are built, and only
 * then sends touches. A press starts the run and a drag moves the ball sideways. Services and the
 * selected song are set up before the scene is loaded.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "FirstSongSupport.h"

#include "SongroadGame.h"
#include "core/GSetting.h"
#include "platform/app/TestDriver.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "run/BallController.h"
#include "run/GameController.h"
#include "run/InfiniteRun.h"

namespace {

using runtest::SelectFirstSong;


TEST(GameScene, LoadsTheSongBuildsTheRoadsAndIsDrivenByTouchAndDrag) {
    TestDriver::Options options;
    options.setup = [](App& app) { SetUpGame(app); };
    TestDriver driver(options);
    MakeKeptServices(driver.app());
    SelectFirstSong(driver.dataDir());
    driver.LoadScene("2.Game");
    ASSERT_EQ(driver.activeScene(), "2.Game");
    for (const char* path : {"Canvas/ProgressBar/fill", "Canvas/ProgressBar/stars/2", "Canvas/Score", "Canvas/ScoreStatus",
                             "Canvas/GoldBar/Value", "Canvas/MisteryBar/Value", "Canvas/NoteBar/Value", "Canvas/BtnPlay",
                             "Canvas/Tutorial/BtnGo", "Canvas/TouchTip", "Canvas/EndlessMode", "Canvas/FadeWhite",
                             "Canvas/FadeBlack", "Runner/BallController/UVFake", "Runner/CameraRig/Main Camera",
                             "GateEndGame/Collider"}) {
        EXPECT_NE(driver.Find(path), nullptr) << path;
    }
    GameController* game = GameController::Instance.get();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->stars.size(), 3u);
    EXPECT_TRUE(game->progressBarFill);

    // Loading: the roads are built over frames, then the play button shows.
    ASSERT_TRUE(driver.StepUntil([&] { return driver.IsActive("Canvas/BtnPlay"); }, 10.0));
    EXPECT_TRUE(driver.IsActive("GateEndGame"));
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    // The first touch anywhere starts the run; dragging right steers the ball right.
    driver.PointerDown({w * 0.5f, h * 0.3f});
    driver.Frames(2);
    EXPECT_TRUE(game->isPlaying);
    EXPECT_FALSE(driver.IsActive("Canvas/BtnPlay"));
    for (int i = 1; i <= 10; ++i) {
        driver.PointerMove({w * (0.5f + 0.01f * i), h * 0.3f});
        driver.Frames(1);
    }
    driver.Frames(10);
    // The finger went from 0.5 to 0.6 of the screen width, and 25 units of sideways travel per
    // full width give 25 x 0.1 = 2.5. The position is read after ten frames without movement and
    // must stay the same after the release.
    const float x = BallController::Instance->transform().localPosition().x;
    EXPECT_NEAR(x, 25.0f * 0.1f, 0.05f);
    driver.PointerUp({w * 0.6f, h * 0.3f});
    driver.Frames(5);
    EXPECT_NEAR(BallController::Instance->transform().localPosition().x, x, 1e-4f);
    // ListSong is static, so its entries would otherwise carry over into later tests in the same
    // process.
    GSetting::ListSong.clear();
}

} // namespace

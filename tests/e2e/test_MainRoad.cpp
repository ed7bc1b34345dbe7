#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AutoPlayer.h"
#include "SongroadGame.h"
#include "core/GSetting.h"
#include "core/SongPath.h"
#include "data/PlayerData.h"
#include "data/SongItemData.h"
#include "platform/MirrorServer.h"
#include "platform/TempDir.h"
#include "platform/app/TestDriver.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/store/PlayerPrefs.h"
#include "run/EndGame.h"
#include "screens/HomeController.h"

namespace {

namespace fs = std::filesystem;
using enginetest::MirrorServer;
using enginetest::TempDir;

constexpr const char* kSecondSong = "ode_to_joy.mp3";

using enginetest::ReadFile;

// A new player's session from the splash, headless on the virtual clock, with the repository's
// mirror/ folder served on 127.0.0.1 (the fault server's "ok" answers, or another mode).
class MainRoad : public ::testing::Test {
protected:
    void Start(const std::string& mode, const std::string& scene = "Splash") {
        TestDriver::Options options;
        options.setup = [this](App& app) {
            SetUpGame(app);
            app.engine().scenes().AddLoadedListener([this](const std::string& s) { scenes.push_back(s); });
        };
        options.startScene = scene;
        options.dataDir = data_.str();
        options.keepDataDir = true;
        options.server = server_.base() + mode + "/";
        driver = std::make_unique<TestDriver>(options);
        player = &AutoPlayer::Spawn();
        player->tour = true;
        EndGame::OnResult = [this, previous = EndGame::OnResult](const EndGame::Result& r) {
            if (previous) previous(r);
            results.push_back(r);
        };
    }
    void Stop() {
        driver.reset();
        TearDownGame();
        player = nullptr;
    }
    void TearDown() override { Stop(); }
    std::string Songs(const std::string& file) const { return (data_.path() / "Songs" / file).string(); }

    TempDir data_;
    MirrorServer server_{std::string(SONGROAD_SOURCE_DIR) + "/mirror"};
    std::unique_ptr<TestDriver> driver;
    AutoPlayer* player = nullptr;
    std::vector<std::string> scenes;
    std::vector<EndGame::Result> results;
};

TEST_F(MainRoad, ANewPlayerWinsTheFirstSongGoesHomeAndPlaysASecondSongFromTheMirror) {
    ASSERT_TRUE(server_.running());
    Start("ok");
    // Straight from start-up into the first song, its tutorial shown.
    ASSERT_TRUE(driver->StepUntil([this] { return driver->activeScene() == "2.Game"; }, 30.0));
    EXPECT_EQ(scenes, (std::vector<std::string>{"Splash", "0.Init", "2.Game"}));
    EXPECT_TRUE(GSetting::IsFirstPlay);
    ASSERT_TRUE(PlayerData::Instance);
    const int goldBefore = PlayerData::Instance->Gold;

    ASSERT_TRUE(driver->StepUntil([&] { return !results.empty(); }, 300.0));
    const EndGame::Result first = results.front();
    EXPECT_EQ(first.song, GSetting::FirstSong);
    EXPECT_TRUE(first.won);
    EXPECT_EQ(first.stars, 3);
    const Song* song = SongItemData::GetSongByPath(first.song);
    ASSERT_TRUE(song);
    EXPECT_EQ(first.goldCredited, first.gold + song->StarBonus3);
    // Credited when the result opened, once, whatever the animation does.
    EXPECT_EQ(PlayerData::Instance->Gold, goldBefore + first.goldCredited);
    ASSERT_TRUE(driver->StepUntil([] { return EndGame::Instance && EndGame::Instance->AnimationDone(); }, 20.0));
    EXPECT_EQ(PlayerData::Instance->Gold, goldBefore + first.goldCredited);

    // The window goes to the background and comes back: the session is timed.
    driver->Focus(false);
    driver->Frames(2);
    driver->Focus(true);
    EXPECT_TRUE(PlayerPrefs::HasKey("Session_Duration"));

    // Home, then the second song: fetched from the mirror, played (to a death), its result shown.
    player->dieAfter = 3.0f;
    ASSERT_TRUE(driver->StepUntil([&] { return results.size() == 2; }, 400.0));
    EXPECT_EQ(scenes, (std::vector<std::string>{"Splash", "0.Init", "2.Game", "1.Home", "2.Game"}));
    EXPECT_EQ(results[1].song, kSecondSong);
    EXPECT_FALSE(results[1].won);
    EXPECT_EQ(ReadFile(Songs("ode_to_joy.mp3")), ReadFile(std::string(SONGROAD_SOURCE_DIR) + "/mirror/Song/ode_to_joy.mp3"));
    EXPECT_EQ(server_.Count("/ok/Song/ode_to_joy.mp3"), 1);
    const std::string events = ReadFile(data_.path() / "analytics.jsonl");
    EXPECT_NE(events.find("\"event\":\"song_result\""), std::string::npos);

    // A restart keeps the downloaded files and their versions: the song plays without a download.
    Stop();
    Start("ok", "0.Init");
    player->tour = false;
    ASSERT_TRUE(driver->StepUntil([] { return HomeController::Instance != nullptr; }, 30.0));
    EXPECT_FALSE(GSetting::IsFirstPlay);
    ASSERT_TRUE(driver->StepUntil([] { return GSetting::ListSongOnline.size() > 0; }, 10.0));
    EXPECT_EQ(SongItemData::GetSongByPath(kSecondSong)->Version, 1);
    HomeController::Instance->PlaySong(kSecondSong);
    ASSERT_TRUE(driver->StepUntil([this] { return driver->activeScene() == "2.Game"; }, 10.0));
    EXPECT_EQ(server_.Count("/ok/Song/ode_to_joy.mp3"), 1);
}

TEST_F(MainRoad, NineFailedAttemptsAtHomeEndInTheNoticeAndTheEventAndTheCloseGoesHome) {
    ASSERT_TRUE(server_.running());
    // Every mirror answers 404: the first song still comes from the packaged assets.
    Start("404", "0.Init");
    ASSERT_TRUE(driver->StepUntil([this] { return driver->activeScene() == "2.Game"; }, 30.0));
    player->dieAfter = 0.0f;
    ASSERT_TRUE(driver->StepUntil([&] { return !results.empty(); }, 120.0));
    // Home, the second song, nine attempts over the mirrors, the notice; the driver closes it.
    ASSERT_TRUE(driver->StepUntil([this] { return driver->activeScene() == "1.Home"; }, 30.0));
    const std::size_t homes = scenes.size();
    ASSERT_TRUE(driver->StepUntil([&] { return scenes.size() > homes; }, 60.0));
    EXPECT_EQ(scenes.back(), "1.Home");
    EXPECT_EQ(server_.Count("/404/Song/ode_to_joy.mp3"), 9);
    const std::string events = ReadFile(data_.path() / "analytics.jsonl");
    EXPECT_NE(events.find("\"event\":\"download_failed_new\""), std::string::npos);
    EXPECT_FALSE(fs::exists(Songs("ode_to_joy.mp3")));
}

} // namespace

/*
 * Checks the state a game session starts from: the services present after SetUpGame must survive a
 * scene load without being doubled, and SelectFirstSong must leave the selection, modes, start
 * counter and song files that a run reads. The fixture builds a TestDriver for each test, and the
 * song files land under that driver's data directory. The selection lives in static GSetting
 * fields, so the tests first give them values that differ from the expected ones.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "SongroadGame.h"
#include "StartUpStandIn.h"
#include "core/AchievementType.h"
#include "core/GSetting.h"
#include "data/AchievementData.h"
#include "data/LocalizationManager.h"
#include "data/PlayerData.h"
#include "data/RemoteCfg.h"
#include "platform/app/TestDriver.h"
#include "platform/engine/GameObject.h"
#include "run/GameSupport.h"
#include "run/GameTime.h"
#include "run/SoundManager.h"
#include "run/SuperpoweredSDK.h"

namespace {

namespace fs = std::filesystem;

class StandIn : public ::testing::Test {
protected:
    void SetUp() override {
        TestDriver::Options options;
        options.setup = [](App& app) { SetUpGame(app); };
        driver = std::make_unique<TestDriver>(options);
    }
    // The driver goes first, then the song list, which is static and would otherwise carry its
    // rows into the next test.
    void TearDown() override {
        driver.reset();
        GSetting::ListSong.clear();
    }
    fs::path SongFile(const char* ext) const { return fs::path(driver->dataDir()) / "Songs" / (std::string("jingle_bells") + ext); }

    std::unique_ptr<TestDriver> driver;
};

TEST_F(StandIn, TheKeptServicesOutliveTheSceneLoad) {
    EXPECT_TRUE(RemoteCfg::loaded);
    EXPECT_TRUE(PlayerData::Instance && PlayerData::Instance->isLoadPlayerDataDone);
    EXPECT_FALSE(GSetting::ListSong.empty());
    ASSERT_TRUE(StartUpStandIn::SelectFirstSong(driver->app()));
    driver->LoadScene("2.Game");
    driver->Frames(2);
    EXPECT_TRUE(RemoteCfg::instance);
    EXPECT_TRUE(PlayerData::Instance);
    EXPECT_TRUE(AchievementData::Instance);
    EXPECT_TRUE(LocalizationManager::instance);
    EXPECT_TRUE(SuperpoweredSDK::Instance);
    EXPECT_TRUE(SoundManager::instance);
    EXPECT_TRUE(GameTime::Instance);
    EXPECT_TRUE(GameSupport::Instance);
    // A second call finds them all and makes no copy.
    StartUpStandIn::MakeServices(driver->app());
    EXPECT_EQ(GameObject::FindObjectsOfType<PlayerData>(true).size(), 1u);
}

TEST_F(StandIn, TheFirstSongIsSelectedAsTheHomeScreenWouldStartIt) {
    // These three start on the opposite of what is expected below, so the checks pass only if
    // SelectFirstSong sets them itself.
    GSetting::GameMode = GameMode::MY_SONG;
    GSetting::LineMode = LineMode::FOUR;
    GSetting::IsFirstPlay = true;
    const int starts = AchievementData::GetInt(AchievementType::SONG_START);
    ASSERT_TRUE(StartUpStandIn::SelectFirstSong(driver->app()));
    EXPECT_EQ(GSetting::GameMode, GameMode::NORMAL);
    EXPECT_EQ(GSetting::LineMode, LineMode::THREE);
    EXPECT_FALSE(GSetting::IsFirstPlay);
    ASSERT_GE(GSetting::SelectedId, 0);
    EXPECT_EQ(GSetting::ListSong[GSetting::SelectedId].Path, "jingle_bells.mp3");
    EXPECT_EQ(GSetting::SelectedPath, "jingle_bells.mp3");
    EXPECT_EQ(PlayerData::Instance->LastSongId, "jingle_bells.mp3");
    EXPECT_EQ(AchievementData::GetInt(AchievementType::SONG_START), starts + 1);
    // Equal sizes show that the packaged MP3 was copied whole into the data directory.
    EXPECT_EQ(fs::file_size(SongFile(".mp3")), fs::file_size(fs::path(driver->app().assetsDir()) / "Songs/jingle_bells.mp3"));
    EXPECT_TRUE(fs::exists(SongFile(".bin")));
}

TEST_F(StandIn, SongFilesAlreadyThereAreKeptAndAMissingSongIsRefused) {
    fs::create_directories(SongFile(".mp3").parent_path());
    // The temporary stream closes at the end of this statement, so its 10 bytes are on disk before
    // the selection looks for the file. A size still at 10 afterwards proves that the packaged
    // song did not overwrite it.
    std::ofstream(SongFile(".mp3")) << "downloaded";
    ASSERT_TRUE(StartUpStandIn::SelectFirstSong(driver->app()));
    EXPECT_EQ(fs::file_size(SongFile(".mp3")), 10u);

    const std::string first = GSetting::FirstSong;
    GSetting::FirstSong = "not_in_the_list.mp3";
    // A known selection, so the check after the refusal can tell that it was left alone.
    GSetting::SelectedPath = "jingle_bells.mp3";
    EXPECT_FALSE(StartUpStandIn::SelectFirstSong(driver->app()));
    EXPECT_EQ(GSetting::SelectedPath, "jingle_bells.mp3");
    // FirstSong is static and must be put back for later tests; the checks above are EXPECTs, so a
    // failure there still reaches this line.
    GSetting::FirstSong = first;
}

} // namespace

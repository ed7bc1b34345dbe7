// A song of the player's own: the file browser finds an MP3 with its chart in the player's folder,
// the import puts them in the place of the level-0 song, and that song then plays the imported
// music and chart to its result with the autopilot.
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "../platform/TempDir.h"
#include "../screens/FileRows.h"
#include "E2ESupport.h"
#include "AutoPlayer.h"
#include "SongroadGame.h"
#include "core/GSetting.h"
#include "data/SongItemData.h"
#include "economy/DailyReward.h"
#include "platform/app/TestDriver.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/Mp3Clip.h"
#include "platform/engine/Engine.h"
#include "platform/services/StorageRoots.h"
#include "platform/ui/Text.h"
#include "run/EndGame.h"
#include "run/GameController.h"
#include "services/SuperpoweredSDK.h"
#include "screens/FileSelector.h"
#include "screens/HomeController.h"
#include "screens/ImportMusic.h"
#include "screens/NoticeMessage.h"
#include "services/UISupport.h"

namespace {

namespace fs = std::filesystem;

constexpr double kRunLimit = 200.0;

class MusicImportFlow : public ::testing::Test {
protected:
    void SetUp() override {
        // The player's own song: one of the mirror's, under a name of the player's.
        const fs::path mirror = fs::path(SONGROAD_SOURCE_DIR) / "mirror" / "Song";
        fs::create_directories(folder.path() / "My Songs");
        music = folder.path() / "My Songs" / "Frère Jacques (live).mp3";
        fs::copy_file(mirror / "frere_jacques.mp3", music);
        fs::copy_file(mirror / "frere_jacques.bin", folder.path() / "My Songs" / "Frère Jacques (live).bin");
        StorageRoots::Set({folder.str()});

        driver = e2etest::StartAtHome();
    }
    void TearDown() override {
        e2etest::EndSession(driver);
        StorageRoots::Set({});
    }
    bool TapRow(const std::string& name) { return screentest::TapFileRow(*driver, name); }

    enginetest::TempDir folder;
    fs::path music;
    std::unique_ptr<TestDriver> driver;
};

TEST_F(MusicImportFlow, AnImportedSongPlaysItsOwnMusicToTheResult) {
    ASSERT_EQ(driver->activeScene(), "1.Home");
    // The daily gift of the first visit, when it comes up, is put away first.
    driver->Seconds(1.0);
    if (DailyReward* gift = DailyReward::Instance.get(); gift && gift->isShowing()) gift->BtnCloseSub_Click();
    driver->Seconds(0.5);

    UISupport::Instance->PrepareShowFileSelector(0.0f);
    driver->Seconds(0.5);
    ASSERT_TRUE(FileSelector::Instance && FileSelector::Instance->isShowing());
    ASSERT_TRUE(TapRow("My Songs"));
    ASSERT_TRUE(TapRow("Frère Jacques (live)...")) << "a long name shows its first 20 characters";
    ASSERT_TRUE(ImportMusic::instance);
    ASSERT_TRUE(driver->Tap(ImportMusic::instance->transform().path() + "/Window/4.BtnImport"));
    ASSERT_TRUE(driver->StepUntil([] { return NoticeMessage::instance && NoticeMessage::instance->shownText() == "IMPORT FILE DONE!"; }, 5.0));
    driver->Seconds(0.5);
    ASSERT_TRUE(driver->Tap(NoticeMessage::instance->transform().path() + "/Window/0.BtnClose"));
    driver->Seconds(0.6);
    EXPECT_FALSE(FileSelector::Instance->isShowing()) << "the notice's close closes the browser";

    // The level-0 song, played from home with the autopilot.
    const int level0 = SongItemData::GetIndexByLevel(0);
    ASSERT_GE(level0, 0);
    const std::string song = GSetting::ListSong[static_cast<std::size_t>(level0)].Path;
    HomeController::Instance->PlaySong(song);
    ASSERT_TRUE(driver->StepUntil([] { return GameController::Instance.alive(); }, 10.0));
    AutoPlayer::Spawn().steer = true;
    ASSERT_TRUE(driver->StepUntil([] { return AutoPlayer::RunOver(); }, kRunLimit));

    ASSERT_TRUE(SuperpoweredSDK::Instance);
    const auto imported = Mp3Clip::Load(music.string(), SuperpoweredSDK::Instance->SampleRate());
    ASSERT_TRUE(imported);
    EXPECT_NEAR(SuperpoweredSDK::Instance->musicLength, imported->Length(), 0.01) << "the imported music played";
    ASSERT_TRUE(EndGame::Instance && EndGame::Instance->lastResult);
    EXPECT_EQ(EndGame::Instance->lastResult->song, song);
    EXPECT_GE(EndGame::Instance->lastResult->stars, 1) << "the autopilot wins the imported chart";
}

} // namespace

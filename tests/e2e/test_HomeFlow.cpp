// From the home screen to a run and back: the song list, a song chosen from its row and played
// by the autopilot to its result, and the row showing the stars it earned.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "AutoPlayer.h"
#include "E2ESupport.h"
#include "SongroadGame.h"
#include "core/GSetting.h"
#include "data/PlayerData.h"
#include "economy/DailyReward.h"
#include "platform/app/TestDriver.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteAtlas.h"
#include "run/EndGame.h"
#include "run/GameController.h"
#include "screens/HomeController.h"
#include "screens/SongObject.h"
#include "services/UISupport.h"

namespace {

// The most StepUntil may spend on the run; a run that ends sooner stops the wait at once.
constexpr double kRunLimit = 200.0;

class HomeFlow : public ::testing::Test {
protected:
    void SetUp() override {
        driver = e2etest::StartAtHome();
    }
    void TearDown() override { e2etest::EndSession(driver); }
    // Finds the row by its song path among the rows the home screen holds now, skipping handles
    // whose object is gone. The pointer is good only while that home screen lives; null means no
    // row shows the song.
    SongObject* Row(const std::string& path) const {
        for (const auto& handle : HomeController::Instance->allSongItem) {
            if (SongObject* row = handle.get(); row && row->songPath == path) return row;
        }
        return nullptr;
    }
    std::unique_ptr<TestDriver> driver;
};

TEST_F(HomeFlow, ASongChosenFromItsRowIsPlayedAndItsRowShowsTheStars) {
    ASSERT_EQ(driver->activeScene(), "1.Home");
    HomeController* home = HomeController::Instance.get();
    ASSERT_NE(home, nullptr);
    // The screen holds at most 40 row objects: a catalogue of 25 gives 25, one of 100 gives 40.
    EXPECT_EQ(static_cast<int>(home->allSongItem.size()), std::min(40, home->RowCount()));
    EXPECT_GE(home->RowCount(), 10) << "the catalogue is listed";
    const std::string song(GSetting::BuiltInFirstSong);
    SongObject* row = Row(song);
    ASSERT_NE(row, nullptr);
    // Built from the live row, so the tap follows wherever the list has placed it.
    const std::string play = row->transform().path() + "/BtnPlay";
    // The first visit of the day brings the daily gift up first.
    driver->Seconds(1.0);
    ASSERT_TRUE(DailyReward::Instance && DailyReward::Instance->isShowing());
    ASSERT_TRUE(driver->Tap(DailyReward::Instance->transform().path() + "/Window/Panel/0.BtnClose"));
    driver->Seconds(1.0);
    ASSERT_TRUE(driver->Tap(play)) << "the row's play button takes a real tap";

    ASSERT_TRUE(driver->StepUntil([] { return GameController::Instance.alive(); }, 5.0));
    EXPECT_EQ(GSetting::SelectedPath, song);
    // The autopilot is spawned only once the game scene's controller is alive.
    AutoPlayer::Spawn().steer = true;
    ASSERT_TRUE(driver->StepUntil([] { return AutoPlayer::RunOver(); }, kRunLimit));
    // Copied out now, because the checks below run after the result screen's scene has been left.
    const int stars = EndGame::Instance->lastResult->stars;
    EXPECT_GE(stars, 1) << "the autopilot wins the first song";

    // The result screen's way home.
    UISupport::Instance->LoadLevel(std::string(UISupport::SCENE_HOME));
    ASSERT_TRUE(driver->StepUntil([] { return HomeController::Instance.alive(); }, 5.0));
    driver->Frames(3);
    // Home has been loaded anew, so the row is looked up again instead of using the earlier
    // pointer.
    row = Row(song);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(PlayerData::Instance->GetSongStar(song), stars);
    // The saved count and the drawn one are checked apart. Of the children Stars/0 to Stars/2,
    // those carrying the row's earned sprite are counted, so a result of 2 needs exactly two of
    // them.
    const auto earned = SpriteAtlas::Get(row->starimag);
    int shown = 0;
    for (int k = 0; k < 3; ++k) {
        if (row->transform().Find("Stars/" + std::to_string(k))->gameObject().GetComponent<Image>()->sprite() == earned) ++shown;
    }
    EXPECT_EQ(shown, stars);
}

} // namespace

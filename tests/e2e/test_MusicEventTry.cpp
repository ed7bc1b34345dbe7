// A try-play of the music event's song, from the home screen through the run to the popup that
// ends it: the run stops at the end of its first road, turns god mode on, and the popup fades the
// screen and turns it off again; joining opens the event window, closing it goes home.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "../platform/TestClock.h"
#include "../screens/ServiceOverrides.h"
#include "AutoPlayer.h"
#include "E2ESupport.h"
#include "SongroadGame.h"
#include "core/GSetting.h"
#include "core/SongPath.h"
#include "data/PlayerData.h"
#include "data/SongItemData.h"
#include "services/AdsManager.h"
#include "economy/NoteEventTry.h"
#include "economy/NoteEventUI.h"
#include "platform/app/TestDriver.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "run/GameController.h"
#include "screens/HomeController.h"
#include "services/UISupport.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kEventSong = "blue_danube.mp3";
constexpr const char* kTry = "UISupport/PopupUI/NoteEventTry(Clone)";

class MusicEventTry : public ::testing::Test {
protected:
    void SetUp() override {
        TestDriver::Options options;
        options.dataDir = e2etest::FolderAfterFirstStart();
        options.setup = e2etest::SetUpWithFirstSong;
        driver = std::make_unique<TestDriver>(options);
        screentest::RunMusicEvent(*PlayerData::Instance);
        // The event song's files where a download leaves them.
        for (const char* ext : {".mp3", ".bin"}) {
            const auto to = SongPath::FileIn(driver->dataDir(), kEventSong, ext);
            ASSERT_TRUE(to);
            fs::create_directories(fs::path(*to).parent_path());
            fs::copy_file(fs::path(SONGROAD_SOURCE_DIR) / "mirror" / "Song" / (SongPath::Stem(kEventSong) + ext), *to,
                          fs::copy_options::overwrite_existing);
        }
        driver->LoadScene("1.Home");
        driver->Frames(3);
    }
    void TearDown() override { e2etest::EndSession(driver); }
    enginetest::TestClock clock{WallClock::NaiveSeconds(2027, 1, 5, 12)};
    std::unique_ptr<TestDriver> driver;
};

TEST_F(MusicEventTry, ATryPlayOfTheEventSongEndsInItsPopup) {
    ASSERT_TRUE(GSetting::isEventNote);
    const int index = SongItemData::GetIndexByPath(kEventSong);
    ASSERT_GE(index, 0) << "the event song stands in the list while the event runs";
    GSetting::SelectedId = index;
    GSetting::SelectedPath = kEventSong;
    // The try-play's video, paid at once with videos off.
    GSetting::IsActiveAds = false;
    AdsManager::instance->ShowRewardAds(VIDEOREWARD::TRYPLAY, nullptr, true);
    ASSERT_TRUE(GSetting::IsTryPlay);
    ASSERT_TRUE(driver->StepUntil([] { return GameController::Instance.alive(); }, 10.0));
    AutoPlayer& pilot = AutoPlayer::Spawn();
    pilot.steer = true;

    ASSERT_TRUE(driver->StepUntil([] { return NoteEventTry::instance.alive(); }, 200.0)) << "the popup ends the try";
    EXPECT_TRUE(GSetting::IsGodMode) << "nothing kills the ball behind the popup";
    GameObject* popup = driver->Find(kTry);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->transform().Find("Window/SongName")->gameObject().GetComponent<Text>()->text(), "The Blue Danube");
    EXPECT_EQ(popup->transform().Find("Window/SongAuthor")->gameObject().GetComponent<Text>()->text(), "Johann Strauss II");
    // The player's finger leaves the road for the popup.
    GameObject::Destroy(pilot.gameObject());
    Input::Push({Input::Event::Type::PointerUp, glm::vec2(0.0f)});
    driver->Seconds(1.0);
    EXPECT_FALSE(GSetting::IsGodMode) << "the screen has darkened: god mode is off again";
    EXPECT_NEAR(popup->GetComponent<Image>()->color().a, 0.9f, 1e-4f);

    ASSERT_TRUE(driver->Tap(std::string(kTry) + "/Window/BtnJoinEvent"));
    driver->Seconds(1.0);
    ASSERT_TRUE(NoteEventUI::instance.alive()) << "joining opens the event window";
    EXPECT_FALSE(NoteEventTry::instance.alive());
    ASSERT_TRUE(driver->Tap("UISupport/PopupUI/NoteEventUI(Clone)/Window/0.BtnClose"));
    EXPECT_TRUE(driver->StepUntil([] { return HomeController::Instance.alive(); }, 10.0)) << "closed in a run, it goes home";
}

} // namespace

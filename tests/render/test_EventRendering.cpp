// The music event's windows and the leaderboard as a player sees them, drawn through the game's
// window path (the offscreen video driver, the GLES renderer) over the home screen: the event
// window with two steps to claim and after the claim, the won-song popup, the try-play popup, and
// the leaderboard of a song with friends on it. Each capture is written to build/.../event_<name>.png
// for a person to look at; the test checks each holds a picture.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SongroadGame.h"
#include "core/AchievementType.h"
#include "core/GSetting.h"
#include "data/AchievementData.h"
#include "data/CoreUser.h"
#include "data/PlayerData.h"
#include "economy/LeaderboardUI.h"
#include "economy/NoteEventUI.h"
#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/TestClock.h"
#include "render/RenderShots.h"
#include "screens/HomeController.h"
#include "screens/PopupLayer.h"
#include "screens/ServiceOverrides.h"
#include "services/UISupport.h"

namespace {

UserEntry Friend(const std::string& name, const std::string& board, int score) {
    UserEntry entry;
    entry.auId = name;
    entry.name = name;
    entry.scores[board] = score;
    return entry;
}

TEST(EventRendering, EventWindowPopupsAndLeaderboardAreDrawn) {
    const enginetest::TestClock clock(WallClock::NaiveSeconds(2027, 1, 5, 12));
    {
        rendertest::GameWindow window("event-rendering", "Empty");
        if (!window.open()) GTEST_SKIP() << "no offscreen window could be opened here";
        App& app = window.app();
        ASSERT_TRUE(window.StartEmpty());
        rendertest::RenderShots shots = window.Shots("event_");
        PlayerData& player = *PlayerData::Instance;
        screentest::RunMusicEvent(player);
        player.SetIntValue("DailyGiftReceived", player.DailyGiftUnlocked);
        player.SetIntValue("PlayerGold", 1250);
        AchievementData::SetInt(AchievementType::NOTE_EVENT, 150);
        app.engine().scenes().RequestLoad("1.Home");
        ASSERT_TRUE(shots.StepUntil([] { return HomeController::Instance.alive(); }));
        shots.Seconds(1.0);
        popuplayer::ClearPopups();
        shots.Steps(2);
        shots.CapturePicture("banner");

        // The event window with its first two steps reached.
        UISupport& ui = *UISupport::Instance;
        ui.ShowPopup("NoteEventUI", 0.0f);
        shots.Seconds(1.5);
        shots.CapturePicture("window_claimable");
        ASSERT_TRUE(NoteEventUI::instance);
        NoteEventUI::instance->btnClaim->Press();
        shots.Seconds(1.5);
        shots.CapturePicture("window_claimed");

        // The third step: the event song won.
        popuplayer::ClearPopups();
        AchievementData::SetInt(AchievementType::NOTE_EVENT, 300);
        ui.ShowPopup("NoteEventUI", 0.0f);
        shots.Seconds(1.5);
        NoteEventUI::instance->btnClaim->Press();
        shots.Seconds(1.5);
        shots.CapturePicture("song_won");

        // The popup that ends a try-play of the event song.
        popuplayer::ClearPopups();
        ui.ShowPopup("NoteEventTry", 0.0f);
        shots.Seconds(1.5);
        shots.CapturePicture("try_ended");

        // A song's leaderboard: the player's best score, and three friends with a score on it.
        popuplayer::ClearPopups();
        const std::string song = GSetting::ListSong[0].Path;
        const std::string board = song.substr(0, song.size() - 4);
        player.SetSongScore(song, 1.0f, 3, 1234);
        ASSERT_TRUE(CoreUser::instance);
        CoreUser::instance->friendList = {Friend("Ada", board, 4100), Friend("Brian", board, 3900), Friend("Chloe", board, 2500),
                                          Friend("Dmitri", board, 1200), Friend("Emma", board, 800)};
        ASSERT_NE(LeaderboardUI::Open(board), nullptr);
        shots.Seconds(1.0);
        shots.CapturePicture("leaderboard_global");
        LeaderboardUI::Instance->btnFriend->Press();
        shots.Seconds(1.0);
        shots.CapturePicture("leaderboard_friends");
        CoreUser::instance->friendList.clear();
    }
    GSetting::IsActiveNoteEvent = false;
    GSetting::isEventNote = false;
}

} // namespace

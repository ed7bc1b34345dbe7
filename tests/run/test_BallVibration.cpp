// The ball vibrates only with the player's vibration switch on: the settings page saves the
// switch, and a death, a scoring ball or a gate hop with its configuration switch on must record
// no vibration at all while the player's switch is off.
#include <gtest/gtest.h>

#include "RunRig.h"
#include "data/PlayerData.h"
#include "platform/services/Vibration.h"
#include "platform/store/PlayerPrefs.h"

namespace {

using runrig::RunScene;

TEST(BallVibration, ADeathAndAScoringBallVibrateOnlyWithThePlayersSwitchOn) {
    const struct {
        const char* what;
        bool playerSwitch;
        std::size_t calls;
    } cases[] = {
        {"switch on: the scoring ball and the death vibrate", true, 2},
        {"switch off: nothing is recorded", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerPrefs::Close();
        PlayerPrefs::SetInt("rc_ActiveVibrateDie", 1);
        PlayerPrefs::SetInt("rc_ActiveVibrateEarn", 1);
        RunScene scene;
        PlayerData& player = GameObject::Create("PlayerData").AddComponent<PlayerData>();
        player.SetVibrate(c.playerSwitch);
        scene.StartRun();
        Vibration::ClearRecorded();
        scene.ball->OnTriggerEnter(*scene.RoadBall(0, GameObject::Create("4-staticball")).GetComponent<Collider>());
        scene.ball->OnTriggerEnter(*scene.RoadBall(2, GameObject::Create("5-staticball")).GetComponent<Collider>());
        EXPECT_TRUE(scene.game->IsEnding()) << "the second ball kills";
        EXPECT_EQ(Vibration::RecordedCount(), c.calls);
    }
    PlayerPrefs::Close();
}

} // namespace

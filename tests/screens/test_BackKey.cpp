/*
 * Presses the back key at home, outside a run and in several states of a run, and checks whether a
 * pause popup opens and whether the run goes on. Each table entry pairs a function that brings the
 * game to its situation with the two expected outcomes; one parameterized test arranges, presses,
 * waits and compares. The tests after it follow the key further: to the music position on
 * resuming, to the popup's exit button, and to windows at home that take the key first.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "ScreenTestSupport.h"
#include "platform/engine/Application.h"
#include "core/Challenge.h"
#include "economy/AchievementUI.h"
#include "economy/ChallengeUI.h"
#include "run/ContinuePlay.h"
#include "run/EndGame.h"
#include "run/GameController.h"
#include "run/PauseGame.h"
#include "services/SuperpoweredSDK.h"

namespace {

using screentest::ScreenTest;

// Where the back key is pressed, and what it must do there.
struct BackCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters and digits.
    const char* name;
    // Brings the game to the situation; the fixture is ready.
    std::function<void(ScreenTest&)> arrange;
    bool pauseOpen;      // a pause popup is showing afterwards
    bool runMoving;      // the run moves afterwards (only where there is one)
};

// The helpers are public because the table's lambdas get a plain ScreenTest& and cast it down; the
// cast holds since the parameterized test passes itself.
class BackKey : public ScreenTest, public ::testing::WithParamInterface<BackCase> {
public:
    void Start() {
        driver->TapCanvas({0.0f, 0.0f});
        driver->StepUntil([] { return GameController::Instance && GameController::Instance->isPlaying; }, 2.0);
    }
    void PressBack() {
        driver->Back();
        driver->Seconds(1.0);
    }
};

const BackCase kCases[] = {
    {"HomeWithNothingOpenAsksToQuit", [](ScreenTest& t) { t.EnterHome(); }, true, false},
    {"ElsewhereOutsideARunDoesNothing", [](ScreenTest& t) { t.EnterOther(); }, false, false},
    {"ARunningRunPauses", [](ScreenTest& t) { t.EnterRun(); static_cast<BackKey&>(t).Start(); }, true, false},
    {"APausedRunResumes",
     [](ScreenTest& t) {
         // The press made here opens the pause, so the one in the test body is the second and must
         // close it again.
         t.EnterRun();
         static_cast<BackKey&>(t).Start();
         static_cast<BackKey&>(t).PressBack();
     },
     false, true},
    {"ARunNotYetStartedIsLeftAlone", [](ScreenTest& t) { t.EnterRun(); }, false, false},
    {"ARunWithItsRevivePopupIsLeftAlone",
     [](ScreenTest& t) {
         t.EnterRun();
         static_cast<BackKey&>(t).Start();
         t.ui->ShowPopup("ContinuePlay", 0.0f);
         t.driver->Frames(2);
         ASSERT_TRUE(ContinuePlay::instance);
     },
     false, true},
    {"ARunShowingItsResultIsLeftAlone",
     [](ScreenTest& t) {
         t.EnterRun();
         static_cast<BackKey&>(t).Start();
         EndGame::Instance->Init();
     },
     false, true},
};

TEST_P(BackKey, ActsAsTheTableSays) {
    GetParam().arrange(*this);
    // A fatal assertion in an arranging lambda returns from that lambda only; without this check
    // the key would be pressed in the wrong situation.
    ASSERT_FALSE(HasFatalFailure());
    // Read before the press. Where no controller lives, runMoving is not compared, so its false in
    // those entries claims nothing.
    const bool inRun = GameController::Instance.alive();
    PressBack();
    EXPECT_EQ(PauseGame::instance.alive(), GetParam().pauseOpen);
    EXPECT_EQ(ui->isPausePopupShow, GetParam().pauseOpen);
    if (inRun) {
        EXPECT_EQ(GameController::Instance->isPlaying, GetParam().runMoving);
    }
}

INSTANTIATE_TEST_SUITE_P(Situations, BackKey, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BackCase>& info) { return std::string(info.param.name); });

TEST_F(ScreenTest, PausingKeepsTheMusicPositionAndResumingPlaysOnFromIt) {
    EnterRun();
    driver->TapCanvas({0.0f, 0.0f});
    ASSERT_TRUE(driver->StepUntil([] { return GameController::Instance->isPlaying; }, 2.0));
    driver->Seconds(1.0);
    ASSERT_TRUE(GameController::Instance->isPlaying);
    driver->Back();
    driver->Frames(1);
    EXPECT_TRUE(ui->isNeedGameResume);
    const float at = ui->musicTimer;
    EXPECT_GT(at, 0.3f);
    driver->Seconds(1.0);
    ASSERT_TRUE(PauseGame::instance);
    EXPECT_FALSE(GameController::Instance->isPlaying);
    ASSERT_TRUE(driver->Tap(PopupPath("PauseGame") + "/Window/BtnResume"));
    ASSERT_TRUE(driver->StepUntil([] { return GameController::Instance->isPlaying; }, 2.0));
    // A song that had played on through the paused second would stand about 1 s past the noted
    // position, outside the 0.6 s allowed.
    EXPECT_NEAR(SuperpoweredSDK::Instance->GetPosition(), at, 0.6f);
}

TEST_F(ScreenTest, ThePausePopupsExitQuitsAtHomeAndGoesHomeFromARun) {
    EnterRun();
    driver->TapCanvas({0.0f, 0.0f});
    ASSERT_TRUE(driver->StepUntil([] { return GameController::Instance->isPlaying; }, 2.0));
    driver->Back();
    driver->Seconds(1.0);
    ASSERT_TRUE(driver->Tap(PopupPath("PauseGame") + "/Window/BtnExit"));
    ASSERT_TRUE(driver->StepUntil([&] { return driver->activeScene() == "1.Home"; }, 3.0));
    EXPECT_FALSE(Application::quitRequested());
    driver->Seconds(1.0);
    driver->Back();
    driver->Seconds(1.0);
    ASSERT_TRUE(driver->Tap(PopupPath("PauseGame") + "/Window/BtnExit"));
    EXPECT_TRUE(Application::quitRequested());
}

// The achievement list and the day's challenge close on the key at home, each with the side panel
// going back in the same press, and nothing asks to quit.
TEST_F(ScreenTest, AtHomeTheKeyClosesTheRewardWindowsInsteadOfAskingToQuit) {
    EnterHome();
    ASSERT_TRUE(AchievementUI::Open());
    driver->Seconds(0.5);
    driver->Back();
    driver->Seconds(0.5);
    EXPECT_FALSE(AchievementUI::Instance->isShowing());
    EXPECT_FALSE(PauseGame::instance.alive());

    SelectFirstSong();
    Song& song = GSetting::ListSong[static_cast<std::size_t>(GSetting::SelectedId)];
    // CurrentChallenge keeps this address, so the object is static: if an assertion returns before
    // the pointer is cleared below, it still points at a live object.
    static Challenge challenge;
    challenge = Challenge{song.Path, 0, 0, false, 0, 0};
    GSetting::CurrentChallenge = &challenge;
    ASSERT_TRUE(ChallengeUI::Open());
    driver->Seconds(0.5);
    driver->Back();
    driver->Seconds(0.5);
    EXPECT_FALSE(ChallengeUI::Instance->isShowing());
    EXPECT_FALSE(PauseGame::instance.alive());
    GSetting::CurrentChallenge = nullptr;
}

} // namespace

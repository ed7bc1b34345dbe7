// Endless rounds in a run of the first song on the virtual clock: each round runs the road, the
// jumps and the music at its rate, and the music stays with the road; the back key leaves a round
// change alone.
#include <gtest/gtest.h>

#include "ScreenTestSupport.h"
#include "core/GSetting.h"
#include "platform/audio/AudioSource.h"
#include "run/GameController.h"
#include "run/InfiniteRun.h"
#include "run/PauseGame.h"
#include "run/RunnerController.h"
#include "services/SuperpoweredSDK.h"

namespace {

using screentest::ScreenTest;

class EndlessRun : public ScreenTest {
public:
    void SetUp() override {
        ScreenTest::SetUp();
        GSetting::IsDisableEndlessMode = false;
        // The unsteered ball meets no ball of another colour; the rounds are the matter here.
        GSetting::IsGodMode = true;
    }
    // The run started with the song ending early: 3 s of song into each round.
    void StartShortRounds() {
        EnterRun();
        ASSERT_FALSE(HasFatalFailure());
        InfiniteRun::Instance->endPosition = 50.0f + 3.0f * 75.0f;
        driver->TapCanvas({0.0f, 0.0f});
        ASSERT_TRUE(driver->StepUntil([] { return GameController::Instance->isPlaying; }, 2.0));
    }
};

TEST_F(EndlessRun, RoundsOneToFiveRunTheRoadAndTheMusicAtTheRoundsRateTogether) {
    StartShortRounds();
    ASSERT_FALSE(HasFatalFailure());
    InfiniteRun& run = *InfiniteRun::Instance;
    SuperpoweredSDK& music = *SuperpoweredSDK::Instance;
    for (int round = 1; round <= 5; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(driver->StepUntil([&] { return run.currSpeedStep == round && GameController::Instance->isPlaying; }, 15.0));
        const float r = 1.0f + 0.2f * static_cast<float>(round);
        EXPECT_FLOAT_EQ(run.RoundRate(), r);
        EXPECT_FLOAT_EQ(run.Controller->Speed(), 75.0f * r);
        ASSERT_TRUE(music.audioSource);
        EXPECT_FLOAT_EQ(music.audioSource->GetPitch(), r);
        EXPECT_FLOAT_EQ(run.GetProgress(), 1.0f);
        driver->Seconds(1.0);
        // The song's place on the road against the road's own place: within one fixed step of it.
        const float step = 75.0f * r * 0.02f;
        EXPECT_NEAR(music.GetPosition() * 75.0f + 50.0f, run.currPosition, step);
        EXPECT_NEAR(run.currPosition, 50.0f + 75.0f * r * run.positionTimer, 0.01f);
    }
}

TEST_F(EndlessRun, TheBackKeyLeavesTheRoundChangeAloneAndPausesTheNextRound) {
    StartShortRounds();
    ASSERT_FALSE(HasFatalFailure());
    InfiniteRun& run = *InfiniteRun::Instance;
    ASSERT_TRUE(driver->StepUntil([&] { return run.IsChangingRound(); }, 10.0));
    driver->Back();
    driver->Frames(2);
    EXPECT_FALSE(PauseGame::instance);
    ASSERT_TRUE(driver->StepUntil([&] { return run.currSpeedStep == 1 && GameController::Instance->isPlaying; }, 10.0));
    driver->Back();
    driver->Seconds(1.0);
    EXPECT_TRUE(PauseGame::instance);
    EXPECT_FALSE(GameController::Instance->isPlaying);
}

} // namespace

#include <gtest/gtest.h>

#include "RunRig.h"
#include "services/UISupport.h"

namespace {

using runrig::RunScene;

// ---------------------------------------------------------------------------------------------
// Combo and score

struct ScoreCase {
    const char* hits;  // 'h' a ball of the ball's colour, 'm' a missed ball
    int combo;
    int comboMax;
    int score;
};

class Scoring : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(Scoring, ComboRisesToTwentyAndAddsItselfToTheScore) {
    RunScene scene;
    for (const char* c = GetParam().hits; *c; ++c) {
        if (*c == 'h') {
            scene.game->AddScore(1);
        } else {
            scene.game->combo = 0;
            scene.game->ShowScoreStatus(0);
        }
    }
    EXPECT_EQ(scene.game->combo, GetParam().combo);
    EXPECT_EQ(scene.game->comboMax, GetParam().comboMax);
    EXPECT_EQ(scene.game->totalScore, GetParam().score);
}

INSTANTIATE_TEST_SUITE_P(
    Hits, Scoring,
    ::testing::Values(ScoreCase{"h", 1, 1, 1}, ScoreCase{"hhhhhhhhhhhhhhhhhhhh", 20, 20, 210},
                      ScoreCase{"hhhhhhhhhhhhhhhhhhhhh", 20, 20, 230}, ScoreCase{"hhhhhhhhhhhhhhhhhhhhhhhhh", 20, 20, 310},
                      ScoreCase{"hhhmh", 1, 3, 7}, ScoreCase{"hhmhhhhh", 5, 5, 18}));

TEST(Praise, EveryFourthHitShowsAWordAndAMissShowsMissAtOnce) {
    RunScene scene;
    scene.game->AddScore(1);
    scene.game->AddScore(1);
    scene.game->AddScore(1);
    EXPECT_EQ(scene.game->countScoreStatus, 3);
    // A miss does not touch the praise counter, so the fourth hit overall still praises.
    scene.game->combo = 0;
    scene.game->ShowScoreStatus(0);
    EXPECT_EQ(scene.game->countScoreStatus, 3);
    scene.game->AddScore(1);
    EXPECT_EQ(scene.game->countScoreStatus, 0);
    // An id outside the table counts but shows nothing.
    for (int i = 0; i < 4; ++i) scene.game->ShowScoreStatus(13);
    EXPECT_EQ(scene.game->countScoreStatus, 0);
}

// ---------------------------------------------------------------------------------------------
// Stars

struct StarCase {
    float playTime;
    bool won;
    int round;
    int stars;
};

class Stars : public ::testing::TestWithParam<StarCase> {};

// Roads: 0 from 0 to 20 s, 1 from 21 to 50 s, 2 from 51 to 120 s (the jumps between them).
TEST_P(Stars, ComeFromTheRoadThePlayTimeLiesOnOrTheWinOrTheRound) {
    RunScene scene;
    scene.run->positionTimer = GetParam().playTime;
    scene.run->currSpeedStep = GetParam().round;
    scene.game->isWin = GetParam().won;
    EXPECT_EQ(scene.game->GetStar(), GetParam().stars);
}

INSTANTIATE_TEST_SUITE_P(
    PlayTimes, Stars,
    ::testing::Values(StarCase{0.0f, false, 0, 0}, StarCase{10.0f, false, 0, 0},
                      StarCase{20.5f, false, 0, 0},   // in the jump from road 0 to road 1
                      StarCase{21.0f, false, 0, 0},   // road 1's start itself is not on it
                      StarCase{21.02f, false, 0, 1}, StarCase{50.0f, false, 0, 1},  // road 1's end is
                      StarCase{50.5f, false, 0, 0},   // in the jump from road 1 to road 2
                      StarCase{60.0f, false, 0, 2}, StarCase{119.9f, false, 0, 2},
                      StarCase{120.0f, false, 0, 0},  // road 2's end is not on it
                      StarCase{125.0f, true, 0, 3},   // a death after the song's end counts as won
                      StarCase{3.0f, false, 1, 3}, StarCase{3.0f, false, 2, 3}));

TEST(Progress, IsPlayTimeOverSongLengthUnclampedThenOneInEndlessRounds) {
    RunScene scene;
    scene.run->positionTimer = 60.0f;
    EXPECT_FLOAT_EQ(scene.game->GetProgress(), 0.5f);
    scene.run->positionTimer = 121.0f;
    EXPECT_GT(scene.game->GetProgress(), 1.0f);
    scene.run->currSpeedStep = 1;
    EXPECT_FLOAT_EQ(scene.game->GetProgress(), 1.0f);
}

// ---------------------------------------------------------------------------------------------
// Steering

TEST(Steering, EachStepCoversTwoThirdsOfTheRemainingDistance) {
    RunScene scene;
    scene.StartRun(540.0f);
    ASSERT_TRUE(scene.game->isPlaying);
    // 108 px of a 1080 px screen is a target 2.5 road units to the right.
    scene.Move(648.0f);
    EXPECT_NEAR(scene.BallX(), 2.5f * 2.0f / 3.0f, 1e-4f);
    scene.Steps(1);
    EXPECT_NEAR(scene.BallX(), 2.5f * 8.0f / 9.0f, 1e-4f);
    // With the pointer up the ball stays where it is.
    scene.Release(648.0f);
    const float x = scene.BallX();
    scene.Steps(5);
    EXPECT_FLOAT_EQ(scene.BallX(), x);
    // A new touch re-anchors the drag: the ball does not jump to the finger.
    scene.Press(100.0f);
    EXPECT_NEAR(scene.BallX(), x, 1e-4f);
}

struct ClampCase {
    float dragTo;  // pixels, from a touch-down at 540
    float edge;
};

class SteeringClamp : public ::testing::TestWithParam<ClampCase> {};

TEST_P(SteeringClamp, StopsAtTheRoadEdgeAndShiftsTheReferenceByTheOvershoot) {
    RunScene scene;
    scene.StartRun(540.0f);
    const float edge = GetParam().edge;
    // Far past the edge: the target is 20 road units out; the first step would go to 13.33.
    scene.Move(GetParam().dragTo);
    EXPECT_FLOAT_EQ(scene.BallX(), edge);
    const float overshoot = 20.0f * 2.0f / 3.0f * (edge > 0 ? 1.0f : -1.0f) - edge;
    EXPECT_NEAR(scene.game->mouseCenterX, 540.0f + overshoot, 1e-3f);
    // The finger holds still beyond the edge: the ball stays on the edge.
    scene.Steps(10);
    EXPECT_FLOAT_EQ(scene.BallX(), edge);
    // Coming back a little does not move the ball inward yet.
    scene.Move(GetParam().dragTo - (edge > 0 ? 100.0f : -100.0f));
    EXPECT_FLOAT_EQ(scene.BallX(), edge);
}

INSTANTIATE_TEST_SUITE_P(Edges, SteeringClamp,
                         ::testing::Values(ClampCase{540.0f + 864.0f, 4.75f}, ClampCase{540.0f - 864.0f, -4.75f}));

// ---------------------------------------------------------------------------------------------
// First touch

TEST(FirstTouch, StartsTheRunOnlyOnceTheButtonShowsAndNoTutorialCoversTheScreen) {
    RunScene scene;
    // Loading: the play button is hidden.
    scene.Press(300.0f);
    scene.Release(300.0f);
    scene.Steps(2);
    EXPECT_FALSE(scene.game->isPlaying);
    // Ready, but the tutorial overlay is up.
    scene.game->PrepareGamePlayDone();
    EXPECT_TRUE(scene.play->activeSelf());
    scene.tutorial->SetActive(true);
    scene.Press(300.0f);
    scene.Release(300.0f);
    scene.Steps(2);
    EXPECT_FALSE(scene.game->isPlaying);
    // The overlay has gone: a touch anywhere starts the run one frame after the press.
    scene.tutorial->SetActive(false);
    scene.Press(300.0f);
    EXPECT_FALSE(scene.play->activeSelf());
    scene.Steps(1);
    EXPECT_TRUE(scene.game->isPlaying);
    EXPECT_FLOAT_EQ(scene.game->mouseCenterXOriginal, 300.0f);
}

TEST(FirstTouch, NeverSetsTheMusicLouderThanTheSongsVolume) {
    RunScene scene;
    scene.music->songVolume = 0.4f;
    scene.music->SetVolume(0.0f);
    scene.game->PrepareGamePlayDone();
    Input::Push({Input::Event::Type::PointerDown, glm::vec2(540.0f, 500.0f)});
    float loudest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        scene.Steps(1);
        loudest = std::max(loudest, scene.music->GetVolume());
    }
    EXPECT_TRUE(scene.game->isPlaying);
    EXPECT_LE(loudest, 0.4f + 1e-6f);
}

// ---------------------------------------------------------------------------------------------
// Ways out of a run

TEST(Death, OpensTheResultOnceAfterTheWaitEvenForTwoKillsOrAKillDuringTheEndFade) {
    const struct {
        const char* name;
        bool endFadeFirst;
    } cases[] = {{"two kills", false}, {"end fade, then a kill", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunScene scene;
        scene.StartRun();
        if (c.endFadeFirst) {
            scene.game->FadeEndGame(0.0f, 1.0f);
            scene.Steps(5);
        } else {
            scene.game->ShowEndGame();
        }
        scene.game->ShowEndGame();
        EXPECT_TRUE(scene.game->IsEnding());
        if (!c.endFadeFirst) {
            EXPECT_FALSE(scene.game->isPlaying);
            scene.Seconds(0.9);
            EXPECT_EQ(scene.end->openCount, 0);
        }
        scene.Seconds(1.5);
        EXPECT_EQ(scene.end->openCount, 1);
        EXPECT_TRUE(scene.game->isShowEndGame);
        scene.Seconds(3.0);
        EXPECT_EQ(scene.end->openCount, 1);
    }
}

// Without the screen service to open the revive offer, an eligible death goes to the result too;
// tests/screens/test_RevivePopup.cpp has the offer itself.
TEST(Death, EligibleForARevivePastFiveSecondsOrNotTheResultFollowsAfterTheSameWait) {
    const struct {
        float playTime;
        bool showEndGame;
    } cases[] = {{4.9f, true}, {5.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.playTime);
        RunScene scene;
        GSetting::IsRelease = false;  // the longer wait of a test build
        scene.StartRun();
        scene.run->positionTimer = c.playTime;
        scene.game->ShowEndGame();
        scene.Seconds(1.9);
        EXPECT_EQ(scene.end->openCount, 0);
        scene.Seconds(0.2);
        EXPECT_EQ(scene.end->openCount, 1);
        EXPECT_EQ(scene.game->isShowEndGame, c.showEndGame);
    }
}

TEST(Revive, TheFifthOpensTheResultInsteadOfReviving) {
    RunScene scene;
    scene.StartRun();
    for (int i = 1; i <= 4; ++i) {
        scene.game->ContinuePlay();
        EXPECT_EQ(scene.end->openCount, 0) << i;
        EXPECT_EQ(scene.game->combo, 0);
    }
    scene.game->ContinuePlay();
    EXPECT_EQ(scene.game->continuePlayCount, 5);
    EXPECT_EQ(scene.end->openCount, 1);
    EXPECT_TRUE(scene.game->isShowEndGame);
}

TEST(Replay, ResetsTheRunAndRestoresTheBoxDraw) {
    RunScene scene;
    scene.StartRun();
    scene.game->misteryBoxBackup = {true, false, true};
    scene.game->misteryBox = {false, false, false};
    scene.game->AddScore(1);
    scene.game->AddGold(3);
    scene.game->ShowEndGame();
    scene.Seconds(1.5);
    ASSERT_EQ(scene.end->openCount, 1);
    scene.game->Replay();
    EXPECT_EQ(scene.game->totalScore, 0);
    EXPECT_EQ(scene.game->totalGold, 0);
    EXPECT_EQ(scene.game->comboMax, 0);
    EXPECT_FALSE(scene.game->isShowEndGame);
    EXPECT_FALSE(scene.end->IsShowing());
    EXPECT_EQ(scene.game->misteryBox, (std::array<bool, 3>{true, false, true}));
    // The run can end again after a replay.
    scene.StartRun();
    scene.game->ShowEndGame();
    scene.Seconds(1.5);
    EXPECT_EQ(scene.end->openCount, 2);
}

TEST(MisteryBoxDraw, FillsSlotsInOrderUpToMaxBox) {
    const struct {
        int maxBox;
        int percent;
        bool release;
        std::array<bool, 3> slots;
    } cases[] = {{2, 100, true, {true, true, false}},
                 {0, 100, true, {false, false, false}},
                 {3, 0, true, {false, false, false}},
                 {0, 0, false, {true, true, true}}};  // a test build places every box
    for (const auto& c : cases) {
        RunScene scene;
        Song song;
        song.Path = "a.mp3";
        song.MaxBox = c.maxBox;
        song.BoxPercent1 = song.BoxPercent2 = song.BoxPercent3 = c.percent;
        GSetting::ListSong = {song};
        GSetting::SelectedId = 0;
        GSetting::IsRelease = c.release;
        scene.game->GenerateMisteryBox();
        EXPECT_EQ(scene.game->misteryBox, c.slots) << c.maxBox << " " << c.percent;
        EXPECT_EQ(scene.game->misteryBoxBackup, c.slots);
        GSetting::ListSong.clear();
    }
}

} // namespace

namespace {

using runrig::RunScene;

TEST(Tutorial, TouchesWaitUntilTheGoButtonHasFadedTheOverlayOut) {
    RunScene scene;
    GSetting::IsFirstPlay = true;
    scene.game->PrepareGamePlayDone();
    EXPECT_TRUE(scene.tutorial->activeSelf());
    EXPECT_TRUE(scene.game->isLoadedTutorial);
    scene.Press(500.0f);
    scene.Release(500.0f);
    EXPECT_FALSE(scene.game->isPlaying);
    scene.game->BtnGo_Click();
    scene.Seconds(0.3);  // the overlay is still fading out
    scene.Press(500.0f);
    scene.Release(500.0f);
    EXPECT_FALSE(scene.game->isPlaying);
    scene.Seconds(0.4);
    EXPECT_FALSE(scene.tutorial->activeSelf());
    scene.Press(500.0f);
    scene.Steps(1);
    EXPECT_TRUE(scene.game->isPlaying);
    EXPECT_TRUE(scene.game->isSendStartTutorial);
}

TEST(Camera, StartsBehindTheBallEndsFartherOutAndFollowsAFixedFractionPerFrame) {
    RunScene scene;
    scene.game->SetupMainCamera();
    EXPECT_EQ(scene.game->startCameraPos, glm::vec3(0.0f, 11.0f, -23.0f));
    const glm::vec3 out = glm::normalize(glm::vec3(0.0f, 11.0f, -23.0f)) * 35.0f;
    EXPECT_NEAR(glm::distance(scene.game->endCameraPos, glm::vec3(0.0f, 11.0f, -23.0f) + out), 0.0f, 1e-4f);
    EXPECT_NEAR(scene.camera->transform().localEulerAngles().x, 15.0f, 1e-3f);
    EXPECT_FLOAT_EQ(scene.camera->fieldOfView(), 24.0f);
    // While playing, each frame the camera closes 1.25 % of its gap to the ball's lateral place.
    scene.game->isPlaying = true;
    scene.ball->transform().SetLocalPosition(glm::vec3(4.0f, 1.0f, 0.0f));
    scene.Steps(1);
    EXPECT_NEAR(scene.camera->transform().localPosition().x, 4.0f * 0.0125f, 1e-5f);
    scene.Steps(1);
    EXPECT_NEAR(scene.camera->transform().localPosition().x, 4.0f * (1.0f - 0.9875f * 0.9875f), 1e-5f);
    // The end move reaches the end position exactly.
    scene.game->isPlaying = false;
    scene.game->CameraEndGame(0.5f);
    scene.Seconds(0.6);
    EXPECT_NEAR(glm::distance(scene.camera->transform().localPosition(), scene.game->endCameraPos), 0.0f, 1e-4f);
}

TEST(SongEnd, TheEndGateFadesToWhiteThenOpensTheResultWithThreeStars) {
    RunScene scene;
    scene.StartRun();
    scene.run->positionTimer = 121.0f;
    scene.game->OnEndSong();
    EXPECT_TRUE(scene.game->isWin);
    EXPECT_TRUE(scene.Logged("Win"));
    scene.game->FadeEndGame(0.0f, 1.0f);
    scene.Seconds(0.5);
    EXPECT_TRUE(scene.game->isPlaying);
    EXPECT_EQ(scene.end->openCount, 0);
    scene.Seconds(0.6);
    EXPECT_FALSE(scene.game->isPlaying);
    EXPECT_TRUE(scene.game->isShowEndGame);
    ASSERT_EQ(scene.end->openCount, 1);
    ASSERT_TRUE(scene.end->lastResult);
    EXPECT_TRUE(scene.end->lastResult->won);
    EXPECT_EQ(scene.end->lastResult->stars, 3);
}

} // namespace

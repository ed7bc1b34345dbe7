#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "run/GoldItem.h"
#include "run/StaticBall.h"
#include "RunnerTestSupport.h"

namespace {

using runnertest::RunnerScene;

// A configuration value for the length of one test.
class ConfigValue {
public:
    ConfigValue(const char* key, int value) : key_(std::string("rc_") + key) { PlayerPrefs::SetInt(key_, value); }
    ~ConfigValue() { PlayerPrefs::DeleteKey(key_); }
    ConfigValue(const ConfigValue&) = delete;
    ConfigValue& operator=(const ConfigValue&) = delete;

private:
    std::string key_;
};

// A ball of a colour other than the runner's ball: meeting it kills.
void AddKiller(RunnerScene& scene, float distance) {
    CSplinePoint& p = scene.Add(ObstascleType::STATIC_REAL_BALL, distance, 1);
    std::rotate(p.listColor.begin(), p.listColor.begin() + 1, p.listColor.end());
}

// The plan in order of distance, as the planner leaves it (spawning walks it in order).
void Sort(RunnerScene& scene) {
    auto& plan = scene.run->listObstasclePos;
    std::stable_sort(plan.begin(), plan.end(), InfiniteRun::SortByDistance);
}

void RunUntil(RunnerScene& scene, float distance) {
    for (int i = 0; i < 2000 && scene.run->currPosition < distance && !scene.game->IsEnding(); ++i) scene.Steps(1);
}

// ---------------------------------------------------------------------------------------------
// The revive on each road

struct ReviveCase {
    const char* name;
    bool direct;         // ActiveDirectContinue
    int round;           // the endless round the run is in
    float deathAt;       // where the killing ball stands
    int road;            // the road the ball dies on and comes back to
    float back;          // direct: how far before the point of death the run comes back
    float at;            // direct: the least distance it comes back to; restart: where it does
    int score;           // restart: the score after the revive
};

// One ball of the ball's colour on each road scores 1, then 2, then 3 (the combo): the score is 1
// when leaving road 0 and 3 when leaving road 1.
class ReviveOnRoad : public ::testing::TestWithParam<ReviveCase> {};

TEST_P(ReviveOnRoad, PutsTheRunBackWhereTheTableSaysWithItsScore) {
    const ReviveCase& c = GetParam();
    ConfigValue direct("ActiveDirectContinue", c.direct ? 1 : 0);
    RunnerScene scene;
    scene.run->currSpeedStep = c.round;
    scene.Add(ObstascleType::STATIC_REAL_BALL, 200.0f, 1);
    scene.Add(ObstascleType::STATIC_REAL_BALL, 600.0f, 1);
    scene.Add(ObstascleType::STATIC_REAL_BALL, 1000.0f, 1);
    AddKiller(scene, c.deathAt);
    // Past the revive point, beyond the few units that the killer's return covers.
    scene.Add(ObstascleType::GOLD, c.deathAt + 100.0f, 1);
    Sort(scene);
    scene.Play();
    RunUntil(scene, c.deathAt + 10.0f);
    ASSERT_TRUE(scene.game->IsEnding()) << "the ball meets the killing ball";
    const int scoreAtDeath = scene.game->totalScore;
    const float a = scene.run->currPosition;
    const float revivedAt = c.direct ? std::max(a - c.back, c.at) : c.at;
    scene.Seconds(1.5);

    scene.game->ContinuePlay();
    const float r = 1.0f + 0.2f * static_cast<float>(c.round);
    EXPECT_EQ(scene.run->GetCurrSplineId(), c.road);
    EXPECT_NEAR(scene.run->currPosition, revivedAt, 0.01f);
    EXPECT_NEAR(scene.run->positionTimer, (revivedAt - 50.0f) / (75.0f * r), 1e-3f);
    EXPECT_NEAR(scene.runner->transform().position().z, revivedAt, 0.05f);
    EXPECT_NEAR(scene.runner->transform().position().y, -20.0f * static_cast<float>(c.road), 0.05f);
    EXPECT_EQ(scene.game->totalScore, c.direct ? scoreAtDeath : c.score);
    if (!c.direct && c.road > 0) {
        EXPECT_TRUE(scene.Logged("Set Score " + std::to_string(c.score)));
    }
    EXPECT_FALSE(scene.game->IsEnding());
    EXPECT_EQ(scene.game->continuePlayCount, 1);
    EXPECT_TRUE(scene.play->activeSelf()) << "the play button waits for the touch";

    // The road ahead is laid again: the killer is back, and so is all that comes after it.
    const auto standsAt = [&](float distance) {
        return std::any_of(scene.run->allStaticBallTraps.begin(), scene.run->allStaticBallTraps.end(),
                           [&](const Handle<StaticBall>& b) { return b && b->point.distance == distance; });
    };
    EXPECT_TRUE(standsAt(c.deathAt));
    if (c.direct) {
        EXPECT_EQ(scene.run->allGoldItems.size(), 1u) << "though it stood past the revive point";
    }
    scene.Press(540.0f);
    scene.Steps(2);
    ASSERT_TRUE(scene.game->isPlaying);
    RunUntil(scene, c.deathAt + 110.0f);
    if (c.direct) {
        // Undead for a while: the killer does not kill again, and the gold past it is met.
        EXPECT_FALSE(scene.game->IsEnding());
        EXPECT_EQ(scene.game->totalGold, 1);
    } else {
        EXPECT_TRUE(scene.game->IsEnding()) << "a restart meets the killer again, unsteered";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReviveOnRoad,
    ::testing::Values(
        // Half a second of song back (37.5 units)...
        ReviveCase{"DirectOnRoad0", true, 0, 300.0f, 0, 37.5f, 50.0f, 0},
        ReviveCase{"DirectOnRoad2", true, 0, 1200.0f, 2, 37.5f, 925.0f, 0},
        // ...but only 0.2 s (15 units) near a road's start, so as to stay on it: 0.3 s into road 1.
        ReviveCase{"DirectJustAfterRoad1Starts", true, 0, 497.5f, 1, 15.0f, 475.0f, 0},
        // Never back off the road: 0.1 s into road 2 the revive waits at its start.
        ReviveCase{"DirectAtRoad2sVeryStart", true, 0, 932.5f, 2, 15.0f, 925.0f, 0},
        // The same distances in endless round 2, where the clock runs 1.4 times as fast.
        ReviveCase{"DirectInRound2", true, 2, 300.0f, 0, 37.5f, 50.0f, 0},
        // The start of the ball's road, with the score the run had there.
        ReviveCase{"RestartOfRoad0", false, 0, 300.0f, 0, 0.0f, 50.0f, 0},
        ReviveCase{"RestartOfRoad1", false, 0, 700.0f, 1, 0.0f, 490.0f, 1},
        ReviveCase{"RestartOfRoad2", false, 0, 1200.0f, 2, 0.0f, 940.0f, 3},
        ReviveCase{"RestartOfRoad2InRound1", false, 1, 1200.0f, 2, 0.0f, 940.0f, 3}),
    [](const ::testing::TestParamInfo<ReviveCase>& info) { return std::string(info.param.name); });

TEST(Revive, ARestartTakesTheColourOfTheStretchItStartsOn) {
    ConfigValue direct("ActiveDirectContinue", 0);
    RunnerScene scene;
    // A colour gate on road 0 turns the ball to colour 2; road 1 is a stretch of colour 1.
    scene.run->listSwitchColor = {SwitchColor{0.0f, GSetting::ListColor, false},
                                  SwitchColor{470.0f, {GSetting::ListColor[1], GSetting::ListColor[0]}, false}};
    AddKiller(scene, 700.0f);
    Sort(scene);
    scene.Play();
    RunUntil(scene, 710.0f);
    ASSERT_TRUE(scene.game->IsEnding());
    scene.ball->SetColor(GSetting::ListColor[2]);
    scene.game->ContinuePlay();
    EXPECT_EQ(scene.ball->currColor, GSetting::ListColor[1]);
    EXPECT_TRUE(scene.run->listSwitchColor[1].isSwitched);
}

TEST(Revive, DuringAJumpLandsTheRunOnTheRoadItWasJumpingTo) {
    RunnerScene scene;
    scene.Play();
    RunUntil(scene, 410.0f);
    ASSERT_TRUE(scene.run->isJumping);
    scene.game->ShowEndGame();
    scene.game->ContinuePlay();
    EXPECT_FALSE(scene.run->isJumping);
    EXPECT_EQ(scene.run->GetCurrSplineId(), 1);
    EXPECT_NEAR(scene.run->currPosition, 475.0f, 0.01f);
    EXPECT_NEAR(scene.runner->transform().position().y, -20.0f, 0.05f);
}

// ---------------------------------------------------------------------------------------------
// Endless rounds

class EndlessScene : public RunnerScene {
public:
    EndlessScene() {
        GSetting::IsDisableEndlessMode = false;
        GameObject& canvas = GameObject::Create("Canvas");
        cover = &GameObject::Create("RoundSupport", &canvas.transform()).AddComponent<Image>();
        cover->gameObject().SetActive(false);
        run->roundSupport = cover;
        run->endPosition = 200.0f;  // the song ends at 237.5, 2.5 s of song into the round
    }
    Image* cover = nullptr;
};

TEST(EndlessRounds, TheSongsEndSlowsDownCoversTheRoadAndPlaysTheSamePlanFasterFromTheStart) {
    EndlessScene scene;
    scene.Add(ObstascleType::GOLD, 150.0f, 1);
    scene.Play();
    RunUntil(scene, 238.0f);
    scene.Steps(1);
    EXPECT_TRUE(scene.game->isWin);
    EXPECT_TRUE(scene.run->IsChangingRound());
    EXPECT_TRUE(scene.Logged("Rate - 1"));
    EXPECT_EQ(scene.game->totalGold, 1);

    // The cover fades in from 2 s on; the slow-down ends at 2.5 s and the round is laid out.
    scene.Seconds(2.2);
    EXPECT_TRUE(scene.cover->gameObject().activeSelf());
    EXPECT_GT(scene.cover->color().a, 0.0f);
    scene.Seconds(0.4);
    EXPECT_EQ(scene.run->currSpeedStep, 1);
    EXPECT_TRUE(scene.run->isPrepareRound);
    EXPECT_FALSE(scene.game->isPlaying);
    EXPECT_FLOAT_EQ(scene.run->currPosition, 50.0f);
    EXPECT_FLOAT_EQ(scene.runner->Speed(), 90.0f);
    EXPECT_FLOAT_EQ(scene.cover->color().a, 1.0f);
    EXPECT_EQ(scene.run->allGoldItems.size(), 1u) << "the round's first objects are out again";
    EXPECT_TRUE(scene.Logged("ResetObject"));

    // Two seconds under the cover, half a second of fade, then the round plays.
    scene.Seconds(2.3);
    EXPECT_FALSE(scene.game->isPlaying);
    scene.Seconds(0.4);
    EXPECT_TRUE(scene.game->isPlaying);
    EXPECT_FALSE(scene.run->isPrepareRound);
    EXPECT_FALSE(scene.run->IsChangingRound());
    EXPECT_FALSE(scene.cover->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(scene.run->GetProgress(), 1.0f);
    RunUntil(scene, 160.0f);
    EXPECT_EQ(scene.game->totalGold, 2) << "the plan runs again";
    // And its end leads to the round after it.
    RunUntil(scene, 238.0f);
    scene.Seconds(3.0);
    EXPECT_EQ(scene.run->currSpeedStep, 2);
    EXPECT_FLOAT_EQ(scene.runner->Speed(), 105.0f);
}

TEST(EndlessRounds, RoundsOneToFiveRunTheRoadAndTheJumpsAtTheirRate) {
    for (int round = 1; round <= 5; ++round) {
        SCOPED_TRACE(round);
        RunnerScene scene;
        scene.run->currSpeedStep = round;
        const float r = 1.0f + 0.2f * static_cast<float>(round);
        scene.Play();
        scene.Seconds(1.0);
        EXPECT_NEAR(scene.run->currPosition, 50.0f + 75.0f * r, 0.05f);
        RunUntil(scene, 401.0f);
        scene.Steps(1);
        const auto jump = std::find_if(scene.log.begin(), scene.log.end(),
                                       [](const std::string& line) { return line.rfind("Jump Timer: ", 0) == 0; });
        ASSERT_NE(jump, scene.log.end());
        EXPECT_NEAR(std::stof(jump->substr(12)), 1.0f / r, 1e-4f) << "the jump takes 1 s of song";
    }
}

// In round 5 a step moves the runner 3 road units, in round 40 13.5: every ball and gate on the
// way is still met, in order.
class FastRound : public ::testing::TestWithParam<int> {};

TEST_P(FastRound, TheBallMeetsEveryBallAndGateOnItsPath) {
    RunnerScene scene;
    scene.run->currSpeedStep = GetParam();
    float at = 120.0f;
    for (int i = 0; i < 6; ++i, at += 20.0f) scene.Add(ObstascleType::STATIC_REAL_BALL, at, 1);
    // A gate turns the ball to colour 2; the balls after it are of that colour.
    CSplinePoint& gate = scene.Add(ObstascleType::COLOR_GATE, at, 0);
    std::rotate(gate.listColor.begin(), gate.listColor.begin() + 2, gate.listColor.end());
    gate.line = 0;
    for (int i = 0; i < 6; ++i) {
        at += 20.0f;
        CSplinePoint& p = scene.Add(ObstascleType::STATIC_REAL_BALL, at, 1);
        std::rotate(p.listColor.begin(), p.listColor.begin() + 2, p.listColor.end());
    }
    scene.Play();
    RunUntil(scene, at + 20.0f);
    EXPECT_FALSE(scene.game->IsEnding());
    EXPECT_EQ(scene.ball->currColor, GSetting::ListColor[2]);
    int expected = 0;
    for (int k = 1; k <= 12; ++k) expected += std::min(k, 20);
    EXPECT_EQ(scene.game->totalScore, expected);
}

INSTANTIATE_TEST_SUITE_P(EndlessRounds, FastRound, ::testing::Values(5, 40));

TEST(EndlessRounds, ADeathDuringTheSlowDownStartsNoFurtherRound) {
    EndlessScene scene;
    scene.Play();
    RunUntil(scene, 238.0f);
    scene.Steps(1);
    ASSERT_TRUE(scene.run->IsChangingRound());
    scene.game->ShowEndGame();
    scene.Seconds(6.0);
    EXPECT_EQ(scene.run->currSpeedStep, 0);
    EXPECT_FALSE(scene.game->isPlaying);
    EXPECT_FALSE(scene.run->IsChangingRound());
}

TEST(EndlessRounds, AReplayGoesBackToTheFirstPassAtRateOne) {
    EndlessScene scene;
    scene.Play();
    RunUntil(scene, 238.0f);
    scene.Seconds(3.0);
    ASSERT_EQ(scene.run->currSpeedStep, 1);
    scene.game->Replay();
    EXPECT_EQ(scene.run->currSpeedStep, 0);
    EXPECT_FALSE(scene.run->IsChangingRound());
    EXPECT_FALSE(scene.cover->gameObject().activeSelf());
    scene.Seconds(5.0);
    EXPECT_EQ(scene.run->currSpeedStep, 0) << "the abandoned round change does not come back";
    EXPECT_FLOAT_EQ(scene.runner->Speed(), 75.0f);
}

} // namespace

/*
 * Tests the run's clock and what hangs on it: spawning, pooling, the jump between roads, the
 * song's end and contacts with road objects. A case fills the plan through RunnerScene::Add, then
 * either calls LoadColorTrap to spawn without moving, or calls Play and steps the scene. Position
 * follows from play time as 50 + 75 x seconds x rate, with a rate of 1 + 0.2 x round, and the step
 * counts and distances below are worked out from that. Spawning walks the plan forward through
 * loadedObstascleId, so records are added in order of distance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <cmath>

#include "core/MathParabola.h"
#include "core/ObjectPool.h"
#include "run/BallExplore.h"
#include "run/ColorBallTrap.h"
#include "run/ColorGate.h"
#include "run/Collector.h"
#include "run/GoldItem.h"
#include "run/MisteryBox.h"
#include "run/MoveBall.h"
#include "run/StaticBall.h"
#include "run/WhiteGate.h"
#include "RunnerTestSupport.h"

namespace {

using runnertest::RunnerScene;
using runrig::kStep;

// ---------------------------------------------------------------------------------------------
// The clock

struct ClockCase {
    // Fixed steps of 0.02 s, so 50 steps are one second of play.
    int steps;
    // The endless round, which sets the rate: 1.2 in round 1 and 2 in round 5.
    int round;
    float expected;
};

// Each case gets a new scene, so no clock or round carries over from the one before.
class RunnerClock : public ::testing::TestWithParam<ClockCase> {};

TEST_P(RunnerClock, PutsTheRunnerAtPlayTimeTimesSpeedTimesRatePlusFifty) {
    const ClockCase c = GetParam();
    RunnerScene scene;
    // The round is set before Play, so the whole distance is run at its rate.
    scene.run->currSpeedStep = c.round;
    scene.Play();
    scene.Steps(c.steps);
    // The timer counts plain play time whatever the round; only the position is scaled by the
    // rate. After 50 steps in round 1 the timer reads 1 s and the position is 50 + 75 x 1.2 = 140.
    EXPECT_NEAR(scene.run->positionTimer, c.steps * kStep, 1e-4);
    EXPECT_NEAR(scene.run->currPosition, c.expected, 0.02f);
    EXPECT_NEAR(scene.runner->transform().position().z, c.expected, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Rounds, RunnerClock,
                         ::testing::Values(ClockCase{0, 0, 50.0f}, ClockCase{50, 0, 125.0f}, ClockCase{100, 0, 200.0f},
                                           ClockCase{50, 1, 140.0f}, ClockCase{50, 5, 200.0f}));

// Clearing isPlaying is enough to freeze the position, and the steps after it also stop the runner
// itself.
TEST(RunnerClockState, StandsStillWhileNotPlayingAndStopsTheRunner) {
    RunnerScene scene;
    scene.Play();
    scene.Steps(10);
    EXPECT_TRUE(scene.runner->IsPlaying());
    scene.game->isPlaying = false;
    const float at = scene.run->currPosition;
    scene.Steps(10);
    EXPECT_FLOAT_EQ(scene.run->currPosition, at);
    EXPECT_FALSE(scene.runner->IsPlaying());
}

// ---------------------------------------------------------------------------------------------
// Spawning

TEST(Spawning, ObjectsAppearInOrderOnceWithinTheRenderDistance) {
    // An object is spawned once it is less than 300 units ahead. From the start at 50 that takes
    // in 100 and 349.9.
    RunnerScene scene;
    for (float d : {100.0f, 349.9f, 350.0f, 360.0f, 500.0f}) scene.Add(ObstascleType::STATIC_REAL_BALL, d);
    scene.run->LoadColorTrap();
    ASSERT_EQ(scene.run->allStaticBallTraps.size(), 2u);  // 350 is exactly 300 ahead: not yet
    // This is the index of the last record spawned, not a count: two objects out give 1.
    EXPECT_EQ(scene.run->loadedObstascleId, 1);
    scene.run->LoadColorTrap();
    EXPECT_EQ(scene.run->allStaticBallTraps.size(), 2u);  // never twice
    // The limit moves to 360.5, so 350 and 360 come out while 500 still waits.
    scene.run->currPosition = 60.5f;
    scene.run->LoadColorTrap();
    ASSERT_EQ(scene.run->allStaticBallTraps.size(), 4u);
    // The number in the name is the record's index in the plan, so it continues across separate
    // spawn calls.
    const char* names[] = {"0-staticball", "1-staticball", "2-staticball", "3-staticball"};
    for (int i = 0; i < 4; ++i) {
        StaticBall* b = scene.run->allStaticBallTraps[i].get();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->gameObject().name(), names[i]);
        EXPECT_EQ(b->gameObject().tag(), "StaticBall");
        EXPECT_EQ(b->transform().parent(), &scene.run->obstascleParent->transform());
        EXPECT_NEAR(b->transform().position().z, b->point.distance, 0.05f);
    }
}

// One kind of road object with the tag and name suffix it must carry. Contacts act by tag, so a
// wrong tag would change what the object does.
struct KindCase {
    ObstascleType type;
    const char* tag;
    const char* suffix;
};

class SpawnedKind : public ::testing::TestWithParam<KindCase> {};

TEST_P(SpawnedKind, IsTaggedNamedListedAndGoesBackToItsPoolAtTheCollector) {
    const KindCase c = GetParam();
    RunnerScene scene;
    // A mystery box is spawned only while its entry here is true, so all are switched on for that
    // case.
    scene.game->misteryBox = {true, true, true};
    // For a mystery box the line field is not a lane but the index of its box, hence 0.
    scene.Add(c.type, 120.0f, c.type == ObstascleType::MISTERY_BOX ? 0 : 1);
    scene.run->LoadColorTrap();
    GameObject* made = nullptr;
    // The plan holds a single record, so the first child of the parent is the object under test,
    // whatever its kind.
    if (auto* root = scene.run->obstascleParent.get(); root && root->transform().childCount() > 0) {
        made = &root->transform().GetChild(0).gameObject();
    }
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->tag(), c.tag);
    EXPECT_EQ(made->name(), std::string("0") + c.suffix);

    // A collector meeting it (a swept sensor moved over it in one step) returns it to its pool.
    GameObject& collector = GameObject::Create("Collector");
    // The collector is 2 units deep and goes from 100 to 140, so it touches the object at 120 at
    // neither end. Only the sweep between the two positions can find it.
    collector.transform().SetPosition(glm::vec3(0.0f, 1.0f, 100.0f));
    collector.AddComponent<Collider>().size = glm::vec3(30.0f, 16.0f, 2.0f);
    collector.GetComponent<Collider>()->SetSensor(true);
    collector.AddComponent<Collector>();
    // This step lets the sensor settle at 100, giving the next one a starting point to sweep from.
    scene.Steps(1);
    collector.transform().SetPosition(glm::vec3(0.0f, 1.0f, 140.0f));
    scene.Steps(1);
    EXPECT_FALSE(made->activeSelf());
    // Every list is checked, since each kind is kept in its own and the test does not say which
    // one it was.
    EXPECT_TRUE(scene.run->allGoldItems.empty());
    EXPECT_TRUE(scene.run->allColorGates.empty());
    EXPECT_TRUE(scene.run->allWhiteGates.empty());
    EXPECT_TRUE(scene.run->allColorTraps.empty());
    EXPECT_TRUE(scene.run->allStaticBallTraps.empty());
    EXPECT_TRUE(scene.run->allMoveBallTraps.empty());
    EXPECT_TRUE(scene.run->allMisteryBoxs.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SpawnedKind,
    ::testing::Values(KindCase{ObstascleType::GOLD, "GoldItem", "-golditem"},
                      KindCase{ObstascleType::THREE_BALL, "ColorTrap", "-colorball"},
                      KindCase{ObstascleType::STATIC_FAKE_BALL, "StaticBall", "-staticball"},
                      KindCase{ObstascleType::MOVE_REAL_BALL, "MoveBall", "-moveball"},
                      KindCase{ObstascleType::COLOR_GATE, "ColorGate", "-colorgate"},
                      KindCase{ObstascleType::TROLL_GATE, "ColorGate", "-colorgate"},
                      KindCase{ObstascleType::WHITE_GATE, "WhiteGate", "-whitegate"},
                      KindCase{ObstascleType::MISTERY_BOX, "MisteryBox", "-mistery"}));

// Arrows belong to real objects on road 0. The ball at 100, the row and the gold get one; the fake
// ball at 110 and the real ball at 420, beyond the road's end at 400, do not.
TEST(Spawning, TheFirstPlayShowsArrowsOnRoadZerosRealObjectsAndEndsTheTutorialPastIt) {
    RunnerScene scene;
    GSetting::IsFirstPlay = true;
    scene.Add(ObstascleType::STATIC_REAL_BALL, 100.0f);
    scene.Add(ObstascleType::STATIC_FAKE_BALL, 110.0f, 0);  // off the ball's lane
    scene.Add(ObstascleType::THREE_BALL, 120.0f);
    scene.Add(ObstascleType::GOLD, 130.0f);
    scene.Add(ObstascleType::STATIC_REAL_BALL, 420.0f);  // past road 0's end
    // Moving the position to 200 stretches the spawn limit to 500, which brings out the record at
    // 420 as well.
    scene.run->currPosition = 200.0f;
    scene.run->LoadColorTrap();
    ASSERT_EQ(scene.run->allStaticBallTraps.size(), 3u);
    EXPECT_TRUE(scene.run->allStaticBallTraps[0]->arrow->activeSelf());
    EXPECT_FALSE(scene.run->allStaticBallTraps[1]->arrow->activeSelf());
    EXPECT_FALSE(scene.run->allStaticBallTraps[2]->arrow->activeSelf());
    EXPECT_TRUE(scene.run->allColorTraps[0]->arrow->activeSelf());
    EXPECT_TRUE(scene.run->allGoldItems[0]->arrow->activeSelf());

    scene.Play();
    // The flag must hold through every step up to 400 and drop on the one that passes it. The step
    // limit keeps a stuck run from looping forever.
    for (int i = 0; i < 1000 && scene.run->currPosition <= 400.0f; ++i) {
        EXPECT_TRUE(GSetting::IsFirstPlay);
        scene.Steps(1);
    }
    EXPECT_FALSE(GSetting::IsFirstPlay);
}

// The box whose entry is false is skipped, and the next record is still handled: a refused object
// does not stop the walk through the plan.
TEST(Spawning, AMysteryBoxAppearsOnlyWhileItsRoadStillHasOne) {
    RunnerScene scene;
    scene.game->misteryBox = {false, true, false};
    scene.Add(ObstascleType::MISTERY_BOX, 100.0f, 0);
    scene.Add(ObstascleType::MISTERY_BOX, 110.0f, 1);
    scene.run->LoadColorTrap();
    ASSERT_EQ(scene.run->allMisteryBoxs.size(), 1u);
    EXPECT_EQ(scene.run->allMisteryBoxs[0]->boxId, 1);
}

TEST(Pools, AReusedStandingBallShowsItsBallAndShadowAgainAndIsNotEarned) {
    RunnerScene scene;
    // As many as the pool holds, so that the second spawn takes only used ones.
    for (int i = 0; i < 5; ++i) scene.Add(ObstascleType::STATIC_REAL_BALL, 100.0f + i);
    scene.run->LoadColorTrap();
    ASSERT_EQ(scene.run->allStaticBallTraps.size(), 5u);
    // Remembers which ball object belongs to which component, to tell reuse from a new build after
    // the second spawn.
    std::map<const StaticBall*, const GameObject*> balls;
    for (const auto& h : scene.run->allStaticBallTraps) {
        balls[h.get()] = h->ball.get();
        // Puts each ball in the state a collected one is left in: earned, with ball and shadow
        // hidden. All of this must be undone on reuse.
        h->isEarn = true;
        h->ball->SetActive(false);
        h->shadow->SetActive(false);
    }
    GameObject* prefab = scene.run->staticBallTrapPrefab.get();
    scene.run->Clear(true);
    EXPECT_TRUE(scene.run->allStaticBallTraps.empty());
    EXPECT_EQ(ObjectPool::CountPooled(prefab), 5);

    // With the index back at -1 the same records are spawned again from the first one.
    scene.run->loadedObstascleId = -1;
    scene.run->LoadColorTrap();
    ASSERT_EQ(scene.run->allStaticBallTraps.size(), 5u);
    EXPECT_EQ(ObjectPool::CountPooled(prefab), 0);
    for (const auto& h : scene.run->allStaticBallTraps) {
        // Each component has to be one of the first five; a fresh one would show that the pool had
        // not been used.
        ASSERT_EQ(balls.count(h.get()), 1u);
        EXPECT_EQ(h->ball.get(), balls[h.get()]);  // the ball made on first use is kept
        EXPECT_TRUE(h->ball->activeSelf());
        EXPECT_TRUE(h->shadow->activeSelf());
        EXPECT_FALSE(h->isEarn);
    }
}

// ---------------------------------------------------------------------------------------------
// Road switching and the song's end

TEST(RoadSwitch, RoadZerosEndKeepsTheScoreJumpsOnTheParabolaAndLandsOnRoadOne) {
    RunnerScene scene;
    scene.Play();
    scene.game->totalScore = 7;
    // 400 is passed at play time 350 / 75 = 4.67 s: step 234.
    scene.Steps(233);
    // After 233 steps the position is 50 + 233 x 1.5 = 399.5, just short of the end; the next step
    // makes it 401.
    EXPECT_FALSE(scene.run->isJumping);
    scene.Steps(1);
    EXPECT_TRUE(scene.run->isJumping);
    EXPECT_TRUE(scene.run->isSetRoadScores[0]);
    // The score is stored as the road is left, which is what a later restart of road 1 goes back
    // to.
    EXPECT_EQ(scene.run->roadScores[0], 7);
    EXPECT_TRUE(scene.Logged("animationTimer 1"));
    // The current road changes at take-off, so during the jump it already names the road the
    // runner will land on.
    EXPECT_EQ(scene.run->GetCurrSplineId(), 1);

    const SplineComponent& road0 = *scene.run->ListSplines[0];
    // The arc starts at road 0's last but one control point, not at its very end.
    const glm::vec3 start = road0.GetSpline().ControlPoint(road0.GetSpline().Count() - 2)->Position();
    const glm::vec3 end = scene.run->ListSplines[1]->GetSpline().ControlPoint(0)->Position();
    for (int frame = 0; frame < 40; ++frame) {
        scene.Steps(1);
        if (!scene.run->isJumping) break;
        // On the arc of height 25 from the ramp's middle to road 1's first point.
        const glm::vec3 at = scene.runner->transform().position();
        // The fraction is read back from the runner's own z, so the height is checked against the
        // curve without relying on the jump's timer.
        const float t = (at.z - start.z) / (end.z - start.z);
        EXPECT_NEAR(at.y, MathParabola::Parabola(start, end, 25.0f, t).y, 1e-3f);
        // Frame 24 is half a second into a jump of one second, around the middle of the arc, where
        // a runner that merely slid down to road 1 would fail.
        if (frame == 24) {
            EXPECT_GT(at.y, start.y + 10.0f);
        }
    }

    // With the 40 frames above this makes 1.4 s, longer than the jump, so the runner must be back
    // on a road and in step with the clock.
    scene.Steps(30);
    EXPECT_FALSE(scene.run->isJumping);
    EXPECT_TRUE(scene.runner->IsPlaying());
    EXPECT_NEAR(scene.runner->transform().position().y, -20.0f, 0.05f);
    EXPECT_NEAR(scene.runner->transform().position().z, scene.run->currPosition, 0.5f);
}

TEST(SongEnd, FiresOnceHalfASecondOfSongAfterTheEnd) {
    RunnerScene scene;
    scene.run->endPosition = 200.0f;  // the end fires at 237.5: play time 2.5 s, step 125
    scene.Play();
    // 124 steps reach 236, one step of 1.5 units short of 237.5.
    scene.Steps(124);
    EXPECT_EQ(scene.Count("Win"), 0);
    scene.Steps(2);  // the step that reaches 237.5 (within the float clock's rounding)
    EXPECT_EQ(scene.Count("Win"), 1);
    EXPECT_TRUE(scene.game->isWin);
    // The position stays past the end from here on, so a check without a latch would report the
    // win again on each step.
    scene.Steps(100);
    EXPECT_EQ(scene.Count("Win"), 1);
}

TEST(Progress, IsPlayTimeOverSongLengthUnclampedAndOneInEndlessRounds) {
    RunnerScene scene;
    GSetting::SongLength = 2.0f;
    // 2.5 s of a 2 s song gives 1.25: the value may exceed 1. From round 1 on the timer no longer
    // counts and the result is exactly 1.
    scene.run->positionTimer = 2.5f;
    EXPECT_FLOAT_EQ(scene.run->GetProgress(), 1.25f);
    scene.run->currSpeedStep = 1;
    EXPECT_FLOAT_EQ(scene.run->GetProgress(), 1.0f);
}

// ---------------------------------------------------------------------------------------------
// Contacts by tag, through the engine's sweep

TEST(Contacts, EachRoadObjectActsOnTheBallByItsTag) {
    // The runner's ball starts in palette colour 0, so a shift of 0 means the segment has the
    // ball's colour and a shift of 1 means it does not.
    struct Case {
        ObstascleType type;
        int line;
        int colorShift;  // the segment colour is palette colour (0 + shift)
        const char* what;
    };
    const Case cases[] = {
        {ObstascleType::STATIC_REAL_BALL, 1, 0, "same colour scores"},
        {ObstascleType::STATIC_REAL_BALL, 1, 1, "other colour kills"},
        {ObstascleType::STATIC_FAKE_BALL, 1, 1, "fake ball in the ball's colour scores"},
        {ObstascleType::GOLD, 1, 0, "gold"},
        {ObstascleType::COLOR_GATE, 0, 2, "gate recolours"},
        {ObstascleType::MISTERY_BOX, 0, 0, "box"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunnerScene scene;
        scene.game->misteryBox = {true, true, true};
        CSplinePoint& p = scene.Add(c.type, 150.0f, c.line);
        // The palette is rotated before Play, so the object is already spawned in its colours when
        // the runner gets there.
        std::rotate(p.listColor.begin(), p.listColor.begin() + c.colorShift, p.listColor.end());
        scene.Play();
        scene.Seconds(2.0);  // past 150 at 1.33 s
        switch (c.type) {
        case ObstascleType::STATIC_REAL_BALL:
        case ObstascleType::STATIC_FAKE_BALL:
            // A fake ball on a segment of colour 1 shows colour 0, the ball's own, so meeting it
            // scores even though its segment has another colour.
            if (c.colorShift == 0 || c.type == ObstascleType::STATIC_FAKE_BALL) {
                EXPECT_EQ(scene.game->totalScore, 1);
                EXPECT_FALSE(scene.game->IsEnding());
            } else {
                EXPECT_TRUE(scene.game->IsEnding());
            }
            break;
        case ObstascleType::GOLD: EXPECT_EQ(scene.game->totalGold, 1); break;
        case ObstascleType::COLOR_GATE: EXPECT_EQ(scene.ball->currColor, GSetting::ListColor[2]); break;
        case ObstascleType::MISTERY_BOX:
            EXPECT_EQ(scene.game->misteryCount, 1);
            // Taking the box also clears its entry, so the same box is not handed out again.
            EXPECT_FALSE(scene.game->misteryBox[0]);
            break;
        default: break;
        }
    }
}

// The parameter is the endless round, used here only to make the steps longer.
class FastStep : public ::testing::TestWithParam<int> {};

// Each ball is collected, and its miss tracker (just past it) is met after it even when one step
// crosses both: the combo runs 1 to 5 unbroken.
TEST_P(FastStep, DoesNotPassThroughABallNorMeetItsTrackerFirst) {
    RunnerScene scene;
    scene.run->currSpeedStep = GetParam();  // 1.5, 4.5 and 13.5 road units a step
    // The balls stand at 120, 157, 194, 231 and 268. In round 40 a step covers 13.5 units, so a
    // ball can lie wholly between two positions of the runner.
    for (int i = 0; i < 5; ++i) scene.Add(ObstascleType::STATIC_REAL_BALL, 120.0f + 37.0f * i, 1);
    scene.Play();
    while (scene.run->currPosition < 300.0f) scene.Steps(1);
    // Each ball adds the combo it brings about. A miss in between would reset the combo and lower
    // the sum, so 15 proves both the contacts and their order.
    EXPECT_EQ(scene.game->totalScore, 1 + 2 + 3 + 4 + 5);
    EXPECT_EQ(scene.game->combo, 5);
}

INSTANTIATE_TEST_SUITE_P(Rounds, FastStep, ::testing::Values(0, 10, 40));

TEST(SensorPaths, AReplayDoesNotSweepTheBallBackThroughTheNewRoad) {
    RunnerScene scene;
    scene.Play();
    scene.Seconds(6.0);  // far along, on road 1
    // Play is stopped first, so the steps after the replay do not move the runner: it stays at 50,
    // short of the ball at 57.
    scene.game->isPlaying = false;
    // A wrong-coloured ball on the line between where the ball stood (road 1, 20 lower, at 500)
    // and the start, where a sweep along that line would look.
    CSplinePoint& p = scene.Add(ObstascleType::STATIC_REAL_BALL, 57.0f, 1);
    std::rotate(p.listColor.begin(), p.listColor.begin() + 1, p.listColor.end());
    scene.run->Replay();
    // These steps give the sensors the chance to sweep. The jump from 500 back to 50 must count as
    // a new start and not as a path.
    scene.Steps(3);
    EXPECT_FALSE(scene.game->IsEnding());
    // Shows that the ball really was laid on the new road, so the run did not survive merely
    // because nothing was there.
    EXPECT_EQ(scene.run->allStaticBallTraps.size(), 1u);
}

} // namespace

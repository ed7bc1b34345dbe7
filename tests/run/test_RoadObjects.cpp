/*
 * Checks where road objects stand, which colours they wear and how they change with time. A
 * typical case adds a record to a RunnerScene, adjusts its lane count or palette, calls
 * LoadColorTrap to spawn it and reads the object back from the run's lists. The record has to be
 * complete before LoadColorTrap, because the object is built from it there. Cases about movement
 * and timers then step the scene; a step is 0.02 s, or 1.5 road units in round 0.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/ObjectPool.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/Random.h"
#include "platform/ui/TextMesh.h"
#include "run/BallExplore.h"
#include "run/ColorBallTrap.h"
#include "run/ColorGate.h"
#include "run/MoveBall.h"
#include "run/RoadObjectLayout.h"
#include "run/StaticBall.h"
#include "RunnerTestSupport.h"

namespace {

using runnertest::RunnerScene;

// The texture a ball object wears on its model.
std::shared_ptr<Texture> Skin(const GameObject& ball) {
    // The model is the ball's first child and the renderer is searched for from there. Without a
    // renderer or a material the result is null, so a comparison with an expected skin fails
    // cleanly.
    const GameObject& model = ball.transform().GetChild(0).gameObject();
    const auto* r = model.GetComponentInChildren<MeshRenderer>(true);
    return r && r->sharedMaterial() ? r->sharedMaterial()->mainTexture() : nullptr;
}

// Segment colour k: the palette rotated so that entry 0 is palette colour k.
void SegmentColour(CSplinePoint& p, int k) { std::rotate(p.listColor.begin(), p.listColor.begin() + k, p.listColor.end()); }

// Lanes are centred on x = 0, 3.5 apart when there are three and 2.5 apart when there are four.
// Index 3 is therefore a lane only on a four-lane row, and -1 and 4 give no value instead of a
// clamped one.
TEST(Lanes, ThreeAndFourLaneOffsetsAndNothingOutsideThem) {
    const struct {
        int line;
        bool four;
        std::optional<float> x;
    } cases[] = {{0, false, -3.5f}, {1, false, 0.0f},   {2, false, 3.5f},  {3, false, std::nullopt},
                 {0, true, -3.75f}, {1, true, -1.25f},  {2, true, 1.25f},  {3, true, 3.75f},
                 {4, true, std::nullopt}, {-1, false, std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.line) + (c.four ? " of four" : " of three"));
        EXPECT_EQ(RoadObjectLayout::LaneX(c.line, c.four), c.x);
    }
}

// Builds that show times on the road write each object's song time over it as a world text.
TEST(Placement, TheTimeLabelShowsTheRecordsTimeOnlyWhenTheBuildShowsTimes) {
    for (const bool show : {true, false}) {
        SCOPED_TRACE(show ? "times shown" : "times hidden");
        RunnerScene scene;
        // The flag is static and outlives the scene, so its old value is kept for the tests that
        // follow.
        const bool saved = GSetting::IsShowTimeInRoad;
        GSetting::IsShowTimeInRoad = show;
        GameObject& object = GameObject::Create("1-golditem");
        GameObject& label = GameObject::Create("TimeAppear", &object.transform());
        label.AddComponent<TextMesh>();
        // The label starts in the opposite state, so Place has to switch it in both cases.
        label.SetActive(!show);
        CSplinePoint point;
        point.position = glm::vec3(1.0f, 2.0f, 30.0f);
        point.timeAppear = 12.5f;
        float timeAppear = 0.0f;
        Handle<TextMesh> lbTimer;
        RoadObjectLayout::Place(object, point, timeAppear, lbTimer);
        // Restored before the checks, because a failing ASSERT returns from the test at once and
        // would leave the flag changed.
        GSetting::IsShowTimeInRoad = saved;
        EXPECT_EQ(object.transform().position(), point.position);
        EXPECT_EQ(label.activeSelf(), show);
        ASSERT_TRUE(lbTimer);
        EXPECT_EQ(lbTimer->text(), show ? "12.5" : "");
        // When times are hidden the output argument keeps the 0 it came in with, and the label's
        // text is empty.
        EXPECT_EQ(timeAppear, show ? 12.5f : 0.0f);
    }
}

// A fake ball must not show its segment's colour. It takes palette colour 0, and only when the
// segment itself is colour 0 does it move on to colour 1.
TEST(SingleBalls, AFakeBallShowsPaletteColourZeroOrOneWhenTheSegmentIsZero) {
    const struct {
        int segment;
        int shown;
    } cases[] = {{0, 1}, {1, 0}, {2, 0}, {3, 0}};
    for (const auto& c : cases) {
        for (ObstascleType type : {ObstascleType::STATIC_FAKE_BALL, ObstascleType::MOVE_FAKE_BALL}) {
            SCOPED_TRACE("segment " + std::to_string(c.segment));
            RunnerScene scene;
            SegmentColour(scene.Add(type, 100.0f, 0), c.segment);
            scene.run->LoadColorTrap();
            const GameObject* ball = nullptr;
            glm::vec4 colour{0.0f};
            if (type == ObstascleType::STATIC_FAKE_BALL) {
                ASSERT_EQ(scene.run->allStaticBallTraps.size(), 1u);
                ball = scene.run->allStaticBallTraps[0]->ball.get();
                colour = scene.run->allStaticBallTraps[0]->currColor;
            } else {
                ASSERT_EQ(scene.run->allMoveBallTraps.size(), 1u);
                ball = scene.run->allMoveBallTraps[0]->ball.get();
                colour = scene.run->allMoveBallTraps[0]->currColor;
            }
            EXPECT_EQ(colour, GSetting::ListColor[c.shown]);
            ASSERT_NE(ball, nullptr);
            // Texture k belongs to palette colour k, so the skin and currColor have to agree on
            // the same index.
            EXPECT_EQ(Skin(*ball), scene.textures[c.shown]);
        }
    }
}

// Lane 2 of four lies at x = 1.25. The shadow shares that x just above the road, and the trigger
// is 2.5 wide, the spacing of four lanes.
TEST(SingleBalls, AStandingBallStandsInItsLaneWithItsShadowBehindAndItsTriggerSized) {
    RunnerScene scene;
    CSplinePoint& p = scene.Add(ObstascleType::STATIC_REAL_BALL, 100.0f, 2);
    p.isFourBall = true;
    scene.run->LoadColorTrap();
    StaticBall& b = *scene.run->allStaticBallTraps[0];
    EXPECT_EQ(b.ball->tag(), "ColorBall");
    EXPECT_EQ(b.ball->name(), "Ball");
    EXPECT_EQ(b.ball->transform().localPosition(), glm::vec3(1.25f, 1.0f, 0.0f));
    EXPECT_EQ(b.shadow->transform().localPosition(), glm::vec3(1.25f, 0.12f, -1.35f));
    EXPECT_EQ(b.collider->size, glm::vec3(2.5f, 1.4f, 1.4f));
    EXPECT_FALSE(b.arrow->activeSelf());
}

// The record asks for lane 0, yet the ball starts in lane 2: x = 3.5 with three lanes, 1.25 with
// four.
TEST(MovingBalls, StartOnTheRightLaneWhateverTheRecordAndTurnAtFourAndMinusFour) {
    for (bool four : {false, true}) {
        SCOPED_TRACE(four ? "four lanes" : "three lanes");
        RunnerScene scene;
        CSplinePoint& p = scene.Add(ObstascleType::MOVE_REAL_BALL, 100.0f, 0);
        p.isFourBall = four;
        scene.run->LoadColorTrap();
        MoveBall& m = *scene.run->allMoveBallTraps[0];
        EXPECT_FLOAT_EQ(m.ball->transform().localPosition().x, four ? 1.25f : 3.5f);
        EXPECT_TRUE(m.isMoveRight);
        float maxX = -100.0f, minX = 100.0f;
        int turns = 0;
        bool right = m.isMoveRight;
        // That is 24 units of travel. From 3.5 the ball needs 0.5 to the first turn and 8 for each
        // crossing, so it turns three times; the check asks for at least two.
        for (int i = 0; i < 120; ++i) {  // 2.4 s at 10 units a second
            scene.Steps(1);
            const float x = m.ball->transform().localPosition().x;
            maxX = std::max(maxX, x);
            minX = std::min(minX, x);
            if (m.isMoveRight != right) {
                // Here right still holds the direction before the turn, which tells which of the
                // two limits must have been reached.
                EXPECT_TRUE(right ? x >= 4.0f : x <= -4.0f);
                right = m.isMoveRight;
                ++turns;
            }
            EXPECT_FLOAT_EQ(m.shadow->transform().localPosition().x, x);
        }
        EXPECT_GE(turns, 2);
        // One step moves the ball 0.2 units, so it may overshoot a limit by about that much before
        // it turns; 4.3 leaves room for it.
        EXPECT_LT(maxX, 4.3f);
        EXPECT_GT(minX, -4.3f);
    }
}

TEST(BallRows, TheRecordsLaneTakesTheSegmentColourAndTheOthersFollowInLaneOrder) {
    const struct {
        int line;
        bool four;
        std::vector<float> xs;  // x of the balls taking listColor[0], [1], [2], [3]
    } cases[] = {
        {2, false, {3.5f, -3.5f, 0.0f}},
        {0, false, {-3.5f, 0.0f, 3.5f}},
        {1, true, {-1.25f, -3.75f, 1.25f, 3.75f}},
        {3, true, {3.75f, -3.75f, -1.25f, 1.25f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("lane " + std::to_string(c.line));
        RunnerScene scene;
        CSplinePoint& p = scene.Add(ObstascleType::THREE_BALL, 100.0f, c.line);
        p.isFourBall = c.four;
        scene.run->LoadColorTrap();
        ColorBallTrap& row = *scene.run->allColorTraps[0];
        EXPECT_EQ(row.ballFour->activeSelf(), c.four);
        for (std::size_t k = 0; k < c.xs.size(); ++k) {
            // The balls are matched by position, so the test does not depend on which of the four
            // objects was put in which lane.
            for (GameObject* b : {row.ballOne.get(), row.ballTwo.get(), row.ballThree.get(), row.ballFour.get()}) {
                if (b->activeSelf() && b->transform().localPosition().x == c.xs[k]) {
                    EXPECT_EQ(Skin(*b), scene.textures[k]) << "colour " << k;
                }
            }
        }
        // The arrow points out the lane that carries the segment's colour.
        EXPECT_FLOAT_EQ(row.arrow->transform().localPosition().x, c.xs[0]);
    }
}

TEST(Gates, ATrollGateFlickersThroughDecoysThenShowsItsTrueColourBeforeTheRunner) {
    // The decoys are drawn at random and a draw may repeat the last one: a known seed keeps the
    // count of visible changes the same on every run.
    Random::Default().Seed(7);
    RunnerScene scene;
    CSplinePoint& p = scene.Add(ObstascleType::TROLL_GATE, 349.9f, 0);
    SegmentColour(p, 2);
    scene.run->LoadColorTrap();  // 4 s ahead of the runner at 50
    ColorGate& gate = *scene.run->allColorGates[0];
    // The gate is 299.9 units ahead, 4.0 s at 75 units a second. Half a second is kept back and
    // the rest split in three: about 1.17 s between decoys.
    EXPECT_NEAR(gate.changeColorTimer, (299.9f / 75.0f - 0.5f) / 3.0f, 1e-4f);
    // The true colour is left out of the decoys, so the flicker cannot give it away early.
    EXPECT_EQ(gate.listColor.size(), 3u);
    EXPECT_EQ(std::count(gate.listColor.begin(), gate.listColor.end(), GSetting::ListColor[2]), 0);
    scene.Play();
    int picks = 0;
    glm::vec4 last = gate.gateColor;
    // The loop ends at 324.4, 3 units short of the point 0.3 s before the gate (327.4). Up to
    // there the true colour must not have been chosen.
    while (scene.run->currPosition < 349.9f - 75.0f * 0.3f - 3.0f) {
        scene.Steps(1);
        if (gate.gateColor != last) ++picks;
        last = gate.gateColor;
        EXPECT_FALSE(gate.isLoadCorrectGate);
    }
    EXPECT_GE(picks, 1);
    EXPECT_LE(picks, 4);  // about every 1.17 s over 3.7 s
    // Four steps add 6 units, from 324.5 to 330.5, which carries the runner over 327.4.
    scene.Steps(4);
    EXPECT_TRUE(gate.isLoadCorrectGate);
    scene.Seconds(0.5);
    EXPECT_EQ(gate.gateColor, GSetting::ListColor[2]);
}

TEST(Gates, APlainGateNeverChangesColourAfterInit) {
    RunnerScene scene;
    SegmentColour(scene.Add(ObstascleType::COLOR_GATE, 300.0f, 0), 3);
    scene.run->LoadColorTrap();
    ColorGate& gate = *scene.run->allColorGates[0];
    EXPECT_EQ(gate.gateColor, GSetting::ListColor[3]);
    EXPECT_EQ(gate.gateCollider->center, glm::vec3(0.0f, 0.0f, 4.0f));
    scene.Play();
    // Two seconds bring the runner to 200, with the gate at 300 still ahead, so this covers the
    // approach during which a troll gate would flicker.
    scene.Seconds(2.0);
    EXPECT_EQ(gate.gateColor, GSetting::ListColor[3]);
    EXPECT_FALSE(gate.isTrollGate);
}

// A burst is placed by a direct call, not from the plan. It is missing from allBallExplores, so
// the test finds it through the pool, which counts spawned objects by prefab.
TEST(Bursts, GoBackToTheirPoolAfterFourSecondsUnlisted) {
    RunnerScene scene;
    CSplinePoint where;
    where.roadId = 7;
    scene.run->CreateBallExplore(where, glm::vec3(1.0f, 1.0f, 0.0f), GSetting::ListColor[1]);
    GameObject* prefab = scene.run->ballExplorePrefab.get();
    EXPECT_EQ(ObjectPool::CountSpawned(prefab), 1);
    EXPECT_TRUE(scene.run->allBallExplores.empty());
    std::vector<GameObject*> spawned;
    ObjectPool::GetSpawned(prefab, spawned, false);
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0]->name(), "7-explore");
    EXPECT_EQ(spawned[0]->tag(), "BallExplore");
    // The position goes to the Explore child, not to the pooled root.
    EXPECT_EQ(spawned[0]->transform().Find("Explore")->localPosition(), glm::vec3(1.0f, 1.0f, 0.0f));
    // The two waits put the checks at 3.9 s and 4.1 s, on either side of the four-second life.
    scene.Seconds(3.9);
    EXPECT_EQ(ObjectPool::CountSpawned(prefab), 1);
    scene.Seconds(0.2);
    EXPECT_EQ(ObjectPool::CountSpawned(prefab), 0);
}

} // namespace

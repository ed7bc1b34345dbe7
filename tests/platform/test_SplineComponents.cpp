/*
 * Checks the spline and its follower as components inside a running engine. The spline component
 * places its curve by its object's transform, and the controller advances along that curve in each
 * engine frame while playing and writes the pose to its own object. The tests drive this by whole
 * frames and compare the distance travelled with speed times time. The last test builds the same
 * pair from a JSON template.
 */
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "EngineTestSupport.h"
#include "SplineTestRoads.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/spline/RegisterSplineComponents.h"
#include "platform/spline/SplineComponent.h"
#include "platform/spline/SplineController.h"

namespace {

using enginetest::kFrame;

// A runner that notes what it is told.
class NotingRunner : public SplineController {
public:
    std::vector<int> reached;
    int ends = 0;

protected:
    void OnControlPointReached(int controlPoint) override { reached.push_back(controlPoint); }
    void OnEndReached() override { ++ends; }
};

class SplineInScene : public testing::Test {
protected:
    void SetUp() override {
        GameObject& road = engine.CreateObject("Road");
        spline = &road.AddComponent<SplineComponent>();
        spline_test::AddStraightRoad(spline->GetSpline(), {0.0f, 30.0f, 60.0f});
        GameObject& runnerObject = engine.CreateObject("Runner");
        runner = &runnerObject.AddComponent<NotingRunner>();
        runner->SwitchSpline(spline);
    }
    Engine engine;
    SplineComponent* spline = nullptr;
    NotingRunner* runner = nullptr;
};

TEST_F(SplineInScene, CurveMovesWithItsObject) {
    // No frame runs before the checks, so the curve has to follow the transform at once: distance
    // 30 lands at z = 100 + 30.
    spline->transform().SetPosition(glm::vec3(5.0f, -20.0f, 100.0f));
    EXPECT_LT(glm::length(spline->GetSpline().PositionAtDistance(30.0f) - glm::vec3(5.0f, -20.0f, 130.0f)), 1e-4f);
    EXPECT_LT(glm::length(spline->GetSpline().ControlPoint(2)->Position() - glm::vec3(5.0f, -20.0f, 160.0f)), 1e-4f);
}

TEST_F(SplineInScene, ControllerMovesItsObjectWhilePlaying) {
    runner->SetSpeed(30.0f);
    engine.Frame(kFrame);
    EXPECT_EQ(runner->AbsolutePosition(), 0.0f) << "not playing";
    runner->Play();
    // At 30 units per second a frame of 1/60 s moves 0.5 units, so 60 frames reach 30. Half of the
    // 60-unit road gives Position 0.5.
    for (int i = 0; i < 60; ++i) engine.Frame(kFrame);
    EXPECT_NEAR(runner->AbsolutePosition(), 30.0f, 1e-3f);
    EXPECT_NEAR(runner->Position(), 0.5f, 1e-4f);
    EXPECT_LT(glm::length(runner->transform().position() - glm::vec3(0.0f, 0.0f, 30.0f)), 1e-3f);
    // Point 1 is reported once, and the starting point 0 is not reported at all.
    EXPECT_EQ(runner->reached, std::vector<int>({1}));
    runner->Stop();
    engine.Frame(kFrame);
    EXPECT_NEAR(runner->AbsolutePosition(), 30.0f, 1e-3f);
    runner->Play();
    // These frames could cover 60 units but just 30 are left. The runner must stop at the end and
    // report it once, not again in the remaining frames.
    for (int i = 0; i < 120; ++i) engine.Frame(kFrame);
    EXPECT_NEAR(runner->AbsolutePosition(), 60.0f, 1e-3f);
    EXPECT_EQ(runner->ends, 1);
    EXPECT_FALSE(runner->IsPlaying());
}

TEST_F(SplineInScene, ControllerFollowsNothingOnceTheSplineIsDestroyed) {
    // Sets the distance, and ApplyPose then places the object there without a frame. One further
    // frame at 0.5 units explains the expected 20.5.
    runner->SetAbsolutePosition(20.0f);
    runner->ApplyPose();
    runner->SetSpeed(30.0f);
    runner->Play();
    EngineObject::Destroy(spline->gameObject());
    engine.Frame(kFrame); // the road goes at the end of this frame, after the runner moved once more
    const glm::vec3 last = runner->transform().position();
    EXPECT_NEAR(last.z, 20.5f, 1e-3f);
    engine.Frame(kFrame);
    EXPECT_EQ(runner->GetSpline(), nullptr);
    // The distance falls back to 0 without a spline, but no pose is applied, so the object does
    // not jump to the origin.
    EXPECT_EQ(runner->AbsolutePosition(), 0.0f);
    EXPECT_EQ(runner->transform().position(), last) << "left where it was";
}

// A runner named in a template follows a spline laid in the same file, wherever the file lists it.
TEST(SplineTemplate, ControllerStartsOnTheSplineItNames) {
    Engine engine;
    // The component types must be registered before the template that names them is turned into
    // objects.
    RegisterSplineComponents(engine.registry());
    const auto prefab = Prefab::Parse(R"({ "name": "Track", "children": [
        { "name": "Runner", "components": [ { "type": "SplineController", "spline": "@Road", "speed": 30,
                                              "initialPosition": 15, "play": true } ] },
        { "name": "Road", "transform": { "position": [0, -20, 0] },
          "components": [ { "type": "SplineComponent", "sampleSpacing": 2, "points": [[0, 0, 0], [0, 0, 30], "bad", [0, 0, 60]] } ] } ] })",
                                      "Track");
    ASSERT_NE(prefab, nullptr);
    GameObject* track = prefab->Instantiate();
    ASSERT_NE(track, nullptr);
    auto* runner = track->transform().Find("Runner")->gameObject().GetComponent<SplineController>();
    auto* road = track->transform().Find("Road")->gameObject().GetComponent<SplineComponent>();
    ASSERT_NE(runner, nullptr);
    ASSERT_NE(road, nullptr);
    // Four entries are listed, but "bad" is not a point and is skipped.
    EXPECT_EQ(road->GetSpline().Count(), 3);
    EXPECT_EQ(road->GetSpline().SampleSpacing(), 2.0f);
    EXPECT_EQ(runner->GetSpline(), road);
    EXPECT_NEAR(runner->AbsolutePosition(), 15.0f, 1e-4f);
    EXPECT_TRUE(runner->IsPlaying());
    // Thirty frames at 0.5 units add 15 to the initial 15.
    for (int i = 0; i < 30; ++i) engine.Frame(kFrame);
    EXPECT_NEAR(runner->AbsolutePosition(), 30.0f, 1e-3f);
    EXPECT_LT(glm::length(runner->transform().position() - glm::vec3(0.0f, -20.0f, 30.0f)), 1e-3f);
}

} // namespace

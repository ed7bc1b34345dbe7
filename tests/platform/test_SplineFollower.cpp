/*
 * Drives a SplineFollower along short known roads and checks where it stands and what it reports.
 * Position comes from two sources: Advance adds speed times time while playing, and the setters
 * place the runner directly. Moving fires the control point and end callbacks, which the fixture
 * gathers in reached and ends, while placing leaves reached empty. Pose then turns the distance
 * travelled into a place on the road, with an optional sideways and upward offset.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "SplineTestRoads.h"
#include "platform/spline/Spline.h"
#include "platform/spline/SplineFollower.h"

namespace {

using spline_test::AddStraightRoad;
using spline_test::AddWindingRoad;

// A runner on a straight road of 100 units with points at 0, 25, 50, 100, recording what it reports.
class FollowerOnStraightRoad : public testing::Test {
protected:
    void SetUp() override {
        AddStraightRoad(road, {0.0f, 25.0f, 50.0f, 100.0f});
        follower.SwitchSpline(&road);
        follower.onControlPointReached = [this](int cp) { reached.push_back(cp); };
        follower.onEndReached = [this] { ++ends; };
    }
    Spline road;
    SplineFollower follower;
    std::vector<int> reached;
    int ends = 0;
};

TEST_F(FollowerOnStraightRoad, MovesOnlyWhilePlayingAndStopsAtTheEnd) {
    follower.SetSpeed(75.0f);
    follower.Advance(0.02f);
    EXPECT_EQ(follower.AbsolutePosition(), 0.0f) << "not playing yet";
    follower.Play();
    // 75 units a second for 0.2 s is 15 units, which is 0.15 of the 100-unit road.
    follower.Advance(0.2f);
    EXPECT_NEAR(follower.AbsolutePosition(), 15.0f, 1e-4f);
    EXPECT_NEAR(follower.Position(), 0.15f, 1e-6f);
    // Moves from 15 to 30 and so crosses the point at 25, index 1. Point 0, where the runner
    // started, is not reported.
    follower.Advance(0.2f);
    EXPECT_EQ(reached, std::vector<int>({1}));
    follower.Stop();
    follower.Advance(1.0f);
    EXPECT_NEAR(follower.AbsolutePosition(), 30.0f, 1e-4f);
    follower.Play();
    // Ten seconds would cover 750 units, so one step runs past two points and the end. Both points
    // must be reported in order, the position held at 100 and playing switched off.
    follower.Advance(10.0f);
    EXPECT_NEAR(follower.AbsolutePosition(), 100.0f, 1e-4f);
    EXPECT_EQ(reached, std::vector<int>({1, 2, 3}));
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(follower.IsPlaying());
    follower.Advance(1.0f);
    EXPECT_EQ(ends, 1);
}

TEST_F(FollowerOnStraightRoad, PlacesAtAbsoluteRelativeAndInitialPositions) {
    follower.SetAbsolutePosition(50.0f);
    EXPECT_NEAR(follower.Pose().position.z, 50.0f, 1e-4f);
    follower.SetPosition(0.25f);
    EXPECT_NEAR(follower.AbsolutePosition(), 25.0f, 1e-4f);
    follower.SetAbsolutePosition(-3.0f);
    EXPECT_EQ(follower.AbsolutePosition(), 0.0f);
    follower.SetAbsolutePosition(1000.0f);
    EXPECT_NEAR(follower.AbsolutePosition(), 100.0f, 1e-4f);
    // NaN has to land on exactly 0, since a NaN position would spread into each later pose.
    follower.SetAbsolutePosition(std::nanf(""));
    EXPECT_EQ(follower.AbsolutePosition(), 0.0f);
    follower.SetInitialPosition(50.0f);
    follower.SetAbsolutePosition(80.0f);
    follower.Rewind();
    EXPECT_NEAR(follower.AbsolutePosition(), 50.0f, 1e-4f);
    EXPECT_TRUE(reached.empty()) << "placing is not moving";
}

TEST(SplineFollower, OffsetsSitInTheRoadFrame) {
    Spline road;
    AddWindingRoad(road, 9, 107.14f, 30.0f, 10.0f, 3);
    SplineFollower runner(&road);
    runner.SetAbsolutePosition(400.0f);
    const SplinePose centre = runner.Pose();
    // The offset is right, up, forward in the road's own frame: x of -2.5 moves against Right().
    const SplinePose ball = runner.Pose(glm::vec3(-2.5f, 1.0f, 0.0f)); // a lane to the left, on the road
    EXPECT_LT(glm::length(ball.position - (centre.position - 2.5f * centre.Right() + centre.Up())), 1e-4f);
    EXPECT_EQ(ball.rotation, centre.rotation);
    EXPECT_LT(glm::length(centre.position - road.PositionAtDistance(400.0f)), 1e-5f);
}

TEST(SplineFollower, SwitchesToTheNextRoadKeepingSpeedAndPlay) {
    Spline first, second;
    AddStraightRoad(first, {0.0f, 100.0f});
    for (float z : {200.0f, 300.0f}) second.Add(glm::vec3(0.0f, -20.0f, z));
    SplineFollower runner(&first);
    runner.SetSpeed(75.0f);
    runner.Play();
    runner.Advance(1.0f);
    // The second argument is a distance along the new road, so 10 lands at z = 200 + 10.
    runner.SwitchSpline(&second, 10.0f);
    EXPECT_EQ(runner.GetSpline(), &second);
    EXPECT_TRUE(runner.IsPlaying());
    EXPECT_NEAR(runner.Pose().position.z, 210.0f, 1e-4f);
    EXPECT_NEAR(runner.Pose().position.y, -20.0f, 1e-4f);
    // Speed survived the switch: 10 + 75 * 0.2 = 25.
    runner.Advance(0.2f);
    EXPECT_NEAR(runner.AbsolutePosition(), 25.0f, 1e-4f);
}

TEST(SplineFollower, WithoutARoadOrOnAnEmptyOneNothingMoves) {
    SplineFollower runner;
    runner.SetSpeed(75.0f);
    runner.Play();
    runner.Advance(1.0f);
    EXPECT_EQ(runner.AbsolutePosition(), 0.0f);
    EXPECT_EQ(runner.Pose().position, glm::vec3(0.0f));
    Spline empty;
    int ends = 0;
    runner.onEndReached = [&] { ++ends; };
    // The start distance of 5 cannot be honoured on a road with no length and becomes 0.
    runner.SwitchSpline(&empty, 5.0f);
    runner.Advance(1.0f);
    EXPECT_EQ(runner.AbsolutePosition(), 0.0f);
    EXPECT_EQ(runner.Position(), 0.0f);
    EXPECT_EQ(ends, 0) << "no move, no end";
}

} // namespace

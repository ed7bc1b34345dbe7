/*
 * Checks a spline through control points against shapes whose answers can be worked out: straight
 * lines, circle arcs, generated roads and point lists that are empty or repeat themselves. Queries
 * go in by distance along the curve or by a parameter from 0 to 1, and the tests convert between
 * the two and back. Positions, directions and orientations are then compared within tolerances.
 * Each test builds its own splines, so no state passes from one test to another.
 */
#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "SplineTestRoads.h"
#include "platform/spline/Spline.h"

namespace {

using spline_test::AddStraightRoad;
using spline_test::AddWindingRoad;

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const glm::quat& q) { return std::isfinite(q.w) && Finite(glm::vec3(q.x, q.y, q.z)); }

// Compares component by component, so one call can report up to three failures. They are reported
// at the lines in here, not at the caller's, which is why some loops add the distance with
// SCOPED_TRACE.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Spline, StraightLineLengthAndPositionAreExact) {
    Spline spline;
    // The segments are 10, 20, 30 and 1 long. Position must still equal distance, so the spline
    // has to even out the different segment lengths.
    AddStraightRoad(spline, {0.0f, 10.0f, 30.0f, 60.0f, 61.0f}); // uneven steps
    EXPECT_NEAR(spline.Length(), 61.0f, 1e-4f);
    for (float d : {0.0f, 0.5f, 9.99f, 10.0f, 17.3f, 30.0f, 45.0f, 60.5f, 61.0f}) {
        SCOPED_TRACE(d);
        ExpectNear(spline.PositionAtDistance(d), glm::vec3(0.0f, 0.0f, d), 1e-4f);
        ExpectNear(spline.DirectionAtDistance(d), glm::vec3(0.0f, 0.0f, 1.0f), 1e-5f);
        const SplinePose pose = spline.PoseAtDistance(d);
        ExpectNear(pose.Up(), glm::vec3(0.0f, 1.0f, 0.0f), 1e-5f);
        // Facing +Z with +Y up, right is +X: the convention is up cross forward, and Y cross Z
        // gives X.
        ExpectNear(pose.Right(), glm::vec3(1.0f, 0.0f, 0.0f), 1e-5f);
    }
    // Past either end the queries hold at the end.
    ExpectNear(spline.PositionAtDistance(-5.0f), glm::vec3(0.0f), 1e-5f);
    ExpectNear(spline.PositionAtDistance(100.0f), glm::vec3(0.0f, 0.0f, 61.0f), 1e-4f);
}

TEST(Spline, CircleQuadrantMeasuresQuarterCircumference) {
    // Points every 15 degrees on a circle of radius 100, one beyond each end of the quadrant.
    constexpr float kRadius = 100.0f;
    Spline spline;
    // Gives nine points, so index 1 is at 0 degrees and index 7 at 90. The circle's centre is
    // (100, 0, 0); the path leaves the origin towards +Z and bends towards +X.
    for (int deg = -15; deg <= 105; deg += 15) {
        const float a = glm::radians(float(deg));
        spline.Add(glm::vec3(kRadius * (1.0f - std::cos(a)), 0.0f, kRadius * std::sin(a)));
    }
    // Subtracting the distance of point 1 removes the extra segment before the quadrant. The
    // expected length is 100 * pi / 2, about 157.08.
    const float quadrant = spline.ControlPoint(7)->Distance() - spline.ControlPoint(1)->Distance();
    EXPECT_NEAR(quadrant, kRadius * std::numbers::pi_v<float> / 2.0f, 0.05f);
    // Between the points the curve keeps close to the circle.
    for (float d = spline.ControlPoint(1)->Distance(); d < spline.ControlPoint(7)->Distance(); d += 3.7f) {
        const glm::vec3 p = spline.PositionAtDistance(d);
        EXPECT_NEAR(glm::length(p - glm::vec3(kRadius, 0.0f, 0.0f)), kRadius, 0.05f) << d;
    }
}

TEST(Spline, ArcLengthIsAdditiveAndAccurateOverALongRoad) {
    // About 3,000 units in 13 steps, the size of a road of 40 s.
    Spline coarse;
    AddWindingRoad(coarse, 14, 230.77f, 27.7f, 9.2f, 7);
    float sum = 0.0f;
    for (int i = 0; i < coarse.SegmentCount(); ++i) {
        // A point's distance is the running sum of the segment lengths before it, so neighbouring
        // distances differ by exactly one segment.
        EXPECT_NEAR(coarse.ControlPoint(i + 1)->Distance() - coarse.ControlPoint(i)->Distance(),
                    coarse.ControlPoint(i)->SegmentLength(), 1e-3f);
        sum += coarse.SegmentLength(i);
    }
    EXPECT_NEAR(sum, coarse.Length(), 1e-3f);
    // The last of the 14 points starts no segment, so its length is 0.
    EXPECT_EQ(coarse.ControlPoint(13)->SegmentLength(), 0.0f);

    // Reference: the same curve cut into chords a tenth of a unit long, summed in double.
    Spline fine;
    // The arguments must match those of the coarse road, or the two lengths would belong to
    // different curves.
    AddWindingRoad(fine, 14, 230.77f, 27.7f, 9.2f, 7);
    fine.SetSampleSpacing(0.1f);
    const auto& samples = fine.Samples();
    // A float near 3,000 has steps of about 0.00024, and roughly 30,000 additions rounded to that
    // could drift past the tolerance of 0.01.
    double polyline = 0.0;
    for (std::size_t i = 1; i < samples.size(); ++i) polyline += glm::length(samples[i].position - samples[i - 1].position);
    EXPECT_GT(coarse.Length(), 2900.0f);
    EXPECT_NEAR(coarse.Length(), polyline, 0.01);
}

TEST(Spline, EvaluationByDistanceAdvancesEvenlyAndLandsOnControlPoints) {
    Spline spline;
    AddWindingRoad(spline, 9, 107.14f, 30.0f, 10.0f, 3);
    for (int i = 0; i < spline.Count(); ++i) {
        const SplineControlPoint& cp = *spline.ControlPoint(i);
        ExpectNear(spline.PositionAtDistance(cp.Distance()), cp.Position(), 2e-3f);
    }
    // One unit along the curve is one unit in space (curvature is far too low to tell), always forward.
    glm::vec3 previous = spline.PositionAtDistance(0.0f);
    float previousParameter = 0.0f;
    for (float d = 1.0f; d <= spline.Length(); d += 1.0f) {
        const glm::vec3 p = spline.PositionAtDistance(d);
        EXPECT_NEAR(glm::length(p - previous), 1.0f, 1e-3f) << d;
        // A short chord runs parallel to the tangent at its middle, so the direction is taken half
        // a unit back.
        EXPECT_GT(glm::dot(p - previous, spline.DirectionAtDistance(d - 0.5f)), 0.99f) << d;
        const float parameter = spline.DistanceToParameter(d);
        // The parameter must strictly increase with distance, otherwise two distances would share
        // a place on the curve and the conversion back could not work.
        EXPECT_GT(parameter, previousParameter) << d;
        EXPECT_NEAR(spline.ParameterToDistance(parameter), d, 2e-3f) << d;
        previous = p;
        previousParameter = parameter;
    }
    EXPECT_FLOAT_EQ(spline.DistanceToParameter(spline.Length()), 1.0f);
}

TEST(Spline, OrientationIsContinuousAndUpStaysUpOnAFlatRoad) {
    Spline spline;
    AddWindingRoad(spline, 12, 100.0f, 30.0f, 0.0f, 11); // turns left and right, never climbs
    glm::quat previous = spline.OrientationAtDistance(0.0f);
    for (float d = 0.0f; d <= spline.Length(); d += 0.5f) {
        const SplinePose pose = spline.PoseAtDistance(d);
        ASSERT_TRUE(Finite(pose.rotation)) << d;
        ExpectNear(pose.Up(), glm::vec3(0.0f, 1.0f, 0.0f), 1e-4f);
        ExpectNear(pose.Forward(), spline.DirectionAtDistance(d), 1e-4f);
        EXPECT_NEAR(pose.Right().y, 0.0f, 1e-4f);
        // Half a unit further the frame has turned by well under a degree.
        EXPECT_GT(std::abs(glm::dot(pose.rotation, previous)), std::cos(glm::radians(0.5f))) << d;
        previous = pose.rotation;
    }
}

TEST(Spline, OrientationFollowsATurnAndStaysContinuousOnAHillyRoad) {
    Spline turn;
    const float r = 50.0f;
    for (int deg = 0; deg <= 90; deg += 15) {
        const float a = glm::radians(float(deg));
        turn.Add(glm::vec3(r * (1.0f - std::cos(a)), 0.0f, r * std::sin(a))); // a right turn
    }
    // At the inner points the road faces along the circle; the ends run out along their last chord.
    for (int i = 1; i + 1 < turn.Count(); ++i) {
        const float a = glm::radians(15.0f * i);
        const SplinePose pose = turn.PoseAtDistance(turn.ControlPoint(i)->Distance());
        // The derivative of the circle gives the heading (sin a, 0, cos a). For i = 2, a is 30
        // degrees and the road faces (0.5, 0, 0.866).
        ExpectNear(pose.Forward(), glm::vec3(std::sin(a), 0, std::cos(a)), 0.01f);
        ExpectNear(pose.Right(), glm::vec3(std::cos(a), 0, -std::sin(a)), 0.01f);
    }
    // The last chord joins the points at 75 and 90 degrees, and a chord's direction is that of the
    // angle halfway between: 82.5 degrees.
    ExpectNear(turn.DirectionAtDistance(turn.Length()), glm::vec3(std::sin(glm::radians(82.5f)), 0, std::cos(glm::radians(82.5f))), 0.01f);

    // Over hills and up a ramp the frame turns smoothly. At the anchors the road is level across;
    // between them the carried frame may lean a few degrees where the road turns while climbing.
    Spline hilly, ramp;
    AddWindingRoad(hilly, 14, 230.77f, 27.7f, 9.2f, 11);
    spline_test::AddRoadWithRamp(ramp, 107.14f);
    for (const Spline* road : {&hilly, &ramp}) {
        glm::quat previous = road->OrientationAtDistance(0.0f);
        for (float d = 0.0f; d <= road->Length(); d += 1.0f) {
            const glm::quat q = road->OrientationAtDistance(d);
            // The dot product of two unit quaternions is the cosine of half the angle between
            // them, so this bound allows a turn of up to 1 degree per unit. The absolute value is
            // needed because q and -q are the same rotation.
            EXPECT_GT(std::abs(glm::dot(q, previous)), std::cos(glm::radians(0.5f))) << d;
            EXPECT_NEAR(glm::dot(q * glm::vec3(0, 0, 1), road->DirectionAtDistance(d)), 1.0f, 1e-4f) << d;
            EXPECT_LT(std::abs((q * glm::vec3(1, 0, 0)).y), std::sin(glm::radians(6.0f))) << d;
            // On the ramp's climb of about 60 degrees the up vector's height is cos 60 = 0.5; the
            // limit of 0.4 leaves room for a slight lean but still catches a flipped frame.
            EXPECT_GT((q * glm::vec3(0, 1, 0)).y, 0.4f) << d;
            previous = q;
        }
        for (int i = 0; i < road->Count(); ++i) {
            const glm::quat q = road->OrientationAtDistance(road->ControlPointDistance(i));
            EXPECT_NEAR((q * glm::vec3(1, 0, 0)).y, 0.0f, 1e-4f) << i;
        }
    }
    // At the top of the ramp the road climbs at about 60 degrees.
    EXPECT_NEAR(glm::degrees(std::asin(ramp.DirectionAtDistance(ramp.Length() - 1.0f).y)), 60.0f, 3.0f);
}

TEST(Spline, AnchorRollIsReachedAtTheAnchorAndSpreadBeforeIt) {
    Spline spline;
    AddStraightRoad(spline, {0.0f, 100.0f, 200.0f, 300.0f});
    SplineControlPoint& banked = *spline.ControlPoint(2);
    // The road runs along Z, so a turn about Z is pure roll. Ninety degrees takes up from (0, 1,
    // 0) to (-1, 0, 0).
    banked.SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    // Not an anchor yet: its rotation is ignored.
    ExpectNear(spline.UpAtDistance(200.0f), glm::vec3(0, 1, 0), 1e-5f);
    banked.SetOrientationAnchor(true);
    const glm::vec3 bankedUp = banked.Rotation() * glm::vec3(0, 1, 0);
    ExpectNear(spline.UpAtDistance(200.0f), bankedUp, 1e-4f);
    // Halfway between the first point and the anchor the road has rolled halfway.
    const glm::vec3 half = spline.UpAtDistance(100.0f);
    // The roll grows from 0 at distance 0 to 90 degrees at 200, hence 45 at 100. Without the
    // clamp, rounding could push the dot product past 1 and acos would return NaN.
    EXPECT_NEAR(glm::degrees(std::acos(glm::clamp(glm::dot(half, glm::vec3(0, 1, 0)), -1.0f, 1.0f))), 45.0f, 0.1f);
    // After the last anchor the roll is carried on unchanged.
    ExpectNear(spline.UpAtDistance(290.0f), bankedUp, 1e-4f);
}

TEST(Spline, NearestPointFindsTheDistanceOfAPointBesideTheRoad) {
    Spline spline;
    AddWindingRoad(spline, 9, 107.14f, 30.0f, 10.0f, 3);
    for (float d : {0.0f, 12.5f, 107.0f, 333.3f, 500.0f, 749.0f, spline.Length()}) {
        const SplinePose pose = spline.PoseAtDistance(d);
        // Beside the road (lanes are a few units to either side) and above it.
        for (const glm::vec3& offset : {glm::vec3(0), glm::vec3(-4, 1, 0), glm::vec3(5.75f, 0.5f, 0)}) {
            // The offsets have no forward part, so p lies in the plane across the road at d. The
            // nearest point on the curve is then d itself, as long as the offset is small against
            // the bend's radius.
            const glm::vec3 p = pose.TransformPoint(offset);
            EXPECT_NEAR(spline.NearestDistance(p), d, 0.02f) << d;
            const float parameter = spline.NearestParameter(p);
            const glm::quat q = spline.OrientationAt(parameter);
            EXPECT_GT(std::abs(glm::dot(q, pose.rotation)), 0.99999f) << d;
        }
    }
}

TEST(Spline, EditingKeepsIndicesAndTransformRoundTrips) {
    Spline spline;
    spline.Add(glm::vec3(0, 0, 10));
    spline.Add(glm::vec3(0, 0, 20));
    // An index of -1 inserts before the first point, so the two existing points move up to indices
    // 1 and 2.
    SplineControlPoint& front = spline.InsertAfter(-1);
    front.SetLocalPosition(glm::vec3(0, 0, 0));
    SplineControlPoint& last = spline.InsertAfter(spline.Count() - 1);
    EXPECT_EQ(last.LocalPosition(), glm::vec3(0, 0, 20)); // starts where the point before it is
    last.SetPosition(glm::vec3(0, 0, 30));
    ASSERT_EQ(spline.Count(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(spline.ControlPoint(i)->Index(), i);
        EXPECT_FLOAT_EQ(spline.ControlPoint(i)->Position().z, 10.0f * i);
    }
    EXPECT_NEAR(spline.Length(), 30.0f, 1e-4f);
    // Removes the point at z = 10. The rest move down and are renumbered, so index 1 now holds z =
    // 20 and index 3 is past the end.
    EXPECT_TRUE(spline.Delete(1));
    EXPECT_FALSE(spline.Delete(7));
    EXPECT_EQ(spline.ControlPoint(1)->Index(), 1);
    EXPECT_FLOAT_EQ(spline.ControlPoint(1)->Position().z, 20.0f);
    EXPECT_EQ(spline.ControlPoint(3), nullptr);
    EXPECT_EQ(spline.ControlPoint(-1), nullptr);

    // Under a transform, world positions move with it and world setters land where asked.
    spline.SetLocalToWorld(glm::translate(glm::mat4(1.0f), glm::vec3(5, -20, 100)) *
                           glm::mat4_cast(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0))));
    ExpectNear(spline.PositionAtDistance(0.0f), glm::vec3(5, -20, 100), 1e-4f);
    // A quarter turn about Y takes the local +Z direction to +X.
    ExpectNear(spline.DirectionAtDistance(1.0f), glm::vec3(1, 0, 0), 1e-4f);
    spline.ControlPoint(2)->SetPosition(glm::vec3(5, -20, 140));
    ExpectNear(spline.ControlPoint(2)->Position(), glm::vec3(5, -20, 140), 1e-4f);
    spline.Clear();
    EXPECT_EQ(spline.Count(), 0);
    EXPECT_EQ(spline.Length(), 0.0f);
}

// Inputs with too few or repeated points: every query answers with finite values.
struct DegenerateCase {
    // Becomes the suffix of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    std::vector<glm::vec3> points;
    float length;
};

class SplineDegenerate : public testing::TestWithParam<DegenerateCase> {};

TEST_P(SplineDegenerate, QueriesStayFinite) {
    const DegenerateCase& c = GetParam();
    Spline spline;
    // Making every point an anchor also sends the degenerate input through the code that blends
    // anchor rotations.
    for (const glm::vec3& p : c.points) spline.Add(p).SetOrientationAnchor(true);
    EXPECT_NEAR(spline.Length(), c.length, 1e-4f);
    // Covers distances before the start, far past the end and NaN, which compares false with
    // everything and can slip through an ordinary clamp.
    for (float d : {-1.0f, 0.0f, 5.0f, 10.0f, 15.0f, 1e6f, std::nanf("")}) {
        SCOPED_TRACE(d);
        const SplinePose pose = spline.PoseAtDistance(d);
        EXPECT_TRUE(Finite(pose.position));
        EXPECT_TRUE(Finite(pose.rotation));
        // A zero quaternion would pass the finite check but is no rotation, so the length is
        // tested as well.
        EXPECT_NEAR(glm::length(pose.rotation), 1.0f, 1e-5f);
        EXPECT_TRUE(Finite(spline.DirectionAtDistance(d)));
        EXPECT_TRUE(std::isfinite(spline.DistanceToParameter(d)));
    }
    for (float t : {0.0f, 0.3f, 1.0f}) {
        EXPECT_TRUE(Finite(spline.PositionAt(t)));
        EXPECT_TRUE(Finite(spline.OrientationAt(t)));
    }
    EXPECT_TRUE(std::isfinite(spline.NearestParameter(glm::vec3(3, 4, 5))));
    EXPECT_TRUE(std::isfinite(spline.NearestDistance(glm::vec3(3, 4, 5))));
    for (int i = 0; i < spline.Count(); ++i) EXPECT_TRUE(std::isfinite(spline.ControlPoint(i)->Distance()));
}

// Repeated points add nothing to the expected length: "repeated_middle" is 10 + 0 + 10 = 20. In
// "vertical" the road runs along +Y, the usual up direction, so crossing the two gives no sideways
// axis to build a frame from.
INSTANTIATE_TEST_SUITE_P(
    Inputs, SplineDegenerate,
    testing::Values(DegenerateCase{"none", {}, 0.0f}, DegenerateCase{"one", {{1, 2, 3}}, 0.0f},
                    DegenerateCase{"two_coincident", {{1, 2, 3}, {1, 2, 3}}, 0.0f},
                    DegenerateCase{"all_coincident", {{0, 0, 5}, {0, 0, 5}, {0, 0, 5}, {0, 0, 5}}, 0.0f},
                    DegenerateCase{"repeated_middle", {{0, 0, 0}, {0, 0, 10}, {0, 0, 10}, {0, 0, 20}}, 20.0f},
                    DegenerateCase{"repeated_ends", {{0, 0, 0}, {0, 0, 0}, {0, 0, 20}, {0, 0, 20}}, 20.0f},
                    DegenerateCase{"vertical", {{0, 0, 0}, {0, 10, 0}, {0, 20, 0}}, 20.0f}),
    [](const testing::TestParamInfo<DegenerateCase>& info) { return std::string(info.param.name); });

TEST(Spline, RepeatedPointStaysOnTheLineAndKeepsItsDistance) {
    Spline spline;
    AddStraightRoad(spline, {0.0f, 10.0f, 10.0f, 20.0f});
    EXPECT_NEAR(spline.ControlPoint(1)->Distance(), 10.0f, 1e-4f);
    EXPECT_NEAR(spline.ControlPoint(2)->Distance(), 10.0f, 1e-4f);
    // Steps of 0.25 are exact in binary, so the loop lands on 10, where the segment of zero length
    // sits and a direction taken from its two ends would be undefined.
    for (float d = 0.0f; d <= 20.0f; d += 0.25f) {
        ExpectNear(spline.PositionAtDistance(d), glm::vec3(0, 0, d), 1e-4f);
        ExpectNear(spline.DirectionAtDistance(d), glm::vec3(0, 0, 1), 1e-4f);
    }
}

TEST(Spline, SinglePointTakesItsRotation) {
    Spline spline;
    SplineControlPoint& only = spline.Add(glm::vec3(1, 2, 3));
    // A lone point gives no direction of travel, so the pose takes its rotation from the point.
    // Here it counts without the anchor flag, unlike in a longer spline.
    only.SetRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)));
    const SplinePose pose = spline.PoseAtDistance(4.0f);
    ExpectNear(pose.position, glm::vec3(1, 2, 3), 1e-6f);
    EXPECT_GT(std::abs(glm::dot(pose.rotation, only.Rotation())), 0.99999f);
}

} // namespace

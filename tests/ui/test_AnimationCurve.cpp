#include "platform/ui/AnimationCurve.h"

#include <gtest/gtest.h>

#include "UITestSupport.h"

namespace {

using uitest::CanvasFixture;

TEST(AnimationCurve, EasesThroughItsKeysAndHoldsOutsideThem) {
    const AnimationCurve ease = AnimationCurve::EaseInOut(0.0f, 2.0f, 0.35f, 10.0f);
    EXPECT_FLOAT_EQ(ease.Evaluate(-1.0f), 2.0f);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.175f), 6.0f);
    EXPECT_FLOAT_EQ(ease.Evaluate(1.0f), 10.0f);
    // Flat at both ends: the first and last hundredth move far less than a straight line would.
    EXPECT_LT(ease.Evaluate(0.0035f) - 2.0f, 0.01f * 8.0f * 0.1f);
    EXPECT_LT(10.0f - ease.Evaluate(0.35f - 0.0035f), 0.01f * 8.0f * 0.1f);

    // A swerve: out to 4.5 at the middle and on to 1; the smoothed middle key has the slope of its neighbours.
    AnimationCurve x = AnimationCurve::EaseInOut(0.0f, 2.0f, 0.35f, 1.0f);
    const int middle = x.AddKey(0.175f, 4.5f);
    EXPECT_EQ(middle, 1);
    x.SmoothTangents(middle);
    EXPECT_FLOAT_EQ(x.keys()[1].outTangent, (1.0f - 2.0f) / 0.35f);
    EXPECT_FLOAT_EQ(x.Evaluate(0.175f), 4.5f);
    EXPECT_GT(x.Evaluate(0.1f), 2.0f);
    EXPECT_EQ(AnimationCurve().Evaluate(3.0f), 0.0f);
}

TEST_F(CanvasFixture, ScreenPointsOfInterfaceObjectsFollowTheirParents) {
    RectTransform& bar = Rect("Bar", {200, 80}, {300, 800});
    RectTransform& icon = Rect("Icon", {60, 60}, {-70, 0}, &bar.transform());
    bar.transform().SetLocalScale(glm::vec3(0.5f));
    EXPECT_EQ(Canvas::ScreenPointOf(icon.transform()), glm::vec2(540 + 300 - 35, 960 + 800));
}

} // namespace

/*
 * Builds an object from a JSON template and steps the engine frame by frame to check how an
 * Animator drives scale, alpha, rotation and a child's active flag. The default state starts by
 * itself; Play then switches to a looping one.
 */
#include "platform/ui/Animator.h"

#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "platform/engine/Prefab.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RegisterUIComponents.h"

namespace {

using uitest::CanvasFixture;

TEST_F(CanvasFixture, TemplateStatesMoveScaleFadeAndSwitchChildren) {
    RegisterUIComponents(engine.registry());
    auto prefab = Prefab::Parse(R"({"name": "Star", "rect": {},
        "components": [{"type": "CanvasGroup"}, {"type": "Animator", "default": "Pop", "states": {
          "Pop": {"tracks": [
            {"property": "scale", "keys": [[0, 0], [0.5, 1.2], [1, 1]]},
            {"property": "alpha", "keys": [[0, 0], [1, 1]]},
            {"path": "Glow", "property": "active", "keys": [[0, 0], [0.5, 1]]}]},
          "Spin": {"loop": true, "length": 1, "tracks": [{"property": "rotation", "keys": [[0, 0], [1, 360]]}]}}}],
        "children": [{"name": "Glow", "rect": {}}]})", "Star");
    GameObject* star = prefab->Instantiate(&canvasObject->transform());
    auto* animator = star->GetComponent<Animator>();
    ASSERT_TRUE(animator);
    EXPECT_EQ(animator->currentState(), "Pop");
    EXPECT_EQ(star->transform().localScale().x, 0.0f);
    // Halfway to the 0.5 s key the scale is 1.2 * 0.5 = 0.6 and alpha is 0.25; Glow stays off
    // until its key at 0.5 s.
    Frames(15);  // 0.25 s
    EXPECT_NEAR(star->transform().localScale().x, 0.6f, 0.01f);
    EXPECT_NEAR(star->GetComponent<CanvasGroup>()->alpha(), 0.25f, 0.01f);
    EXPECT_FALSE(star->transform().Find("Glow")->gameObject().activeSelf());
    // 75 frames make 1.25 s, past the last key, so the end values must be exact.
    Frames(60);
    EXPECT_FALSE(animator->isPlaying());
    EXPECT_EQ(star->transform().localScale().x, 1.0f);
    EXPECT_TRUE(star->transform().Find("Glow")->gameObject().activeSelf());

    animator->Play("Spin");
    // 1.5 s wraps to 0.5 s, and half of 360 is 180 degrees. One frame turns 6 degrees, so the
    // tolerance is under a frame.
    Frames(90);  // 1.5 s into a 1 s loop
    EXPECT_TRUE(animator->isPlaying());
    EXPECT_NEAR(star->GetComponent<RectTransform>()->zRotation(), 180.0f, 2.0f);
    // An unknown state name leaves the current state in place.
    animator->Play("Nothing");
    EXPECT_EQ(animator->currentState(), "Spin");
}

} // namespace

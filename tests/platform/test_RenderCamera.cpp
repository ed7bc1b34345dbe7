#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Billboard.h"
#include "platform/render/RenderCamera.h"
#include "platform/render/Fog.h"
#include "platform/render/Gradient.h"

namespace {

TEST(RenderCameraTest, ProjectsInTheEnginesLeftHandedFrame) {
    RenderCamera camera;
    camera.fieldOfView = 90.0f;
    struct Case {
        glm::vec3 world;
        glm::vec3 screen; // pixels from the bottom-left of a 200 x 100 target, and depth
    };
    const Case cases[] = {{{0, 0, 10}, {100, 50, 10}},
                          {{10, 0, 10}, {150, 50, 10}},   // +x is to the right
                          {{0, 10, 10}, {100, 100, 10}}}; // +y is up
    for (const Case& c : cases) {
        const glm::vec3 s = camera.WorldToScreenPoint(c.world, 200, 100);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
        EXPECT_NEAR(s.z, c.screen.z, 1e-3f);
    }
    camera.viewportRect = {0.5f, 0.0f, 0.5f, 1.0f};
    EXPECT_NEAR(camera.WorldToScreenPoint({0, 0, 10}, 200, 100).x, 150.0f, 1e-3f);
}

TEST(RenderCameraTest, PositiveXRotationPitchesDownAsTheEngineDoes) {
    RenderCamera camera;
    camera.SetRotation(glm::angleAxis(glm::radians(15.0f), glm::vec3(1, 0, 0)));
    EXPECT_LT(camera.Forward().y, 0.0f);
    EXPECT_GT(camera.Forward().z, 0.9f);
}

TEST(RenderCameraTest, LookAtAndWorldMatrixAgree) {
    RenderCamera a;
    a.SetPosition({3.0f, 11.0f, -23.0f});
    a.LookAt({0.0f, 0.0f, 40.0f});
    const glm::vec3 want = glm::normalize(glm::vec3(-3.0f, -11.0f, 63.0f));
    EXPECT_NEAR(glm::dot(a.Forward(), want), 1.0f, 1e-5f);
    EXPECT_NEAR(a.Right().y, 0.0f, 1e-5f); // no roll
    EXPECT_GT(a.Up().y, 0.0f);

    // A parent's scale in the world matrix does not leak into the view.
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), a.Position()) * glm::mat4_cast(a.Rotation()) *
                            glm::scale(glm::mat4(1.0f), glm::vec3(2.0f));
    RenderCamera b;
    b.SetWorldMatrix(world);
    EXPECT_NEAR(glm::dot(b.Forward(), want), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(b.Position(), a.Position()), 0.0f, 1e-5f);

    // Looking straight down still gives a usable view.
    RenderCamera c;
    c.SetPosition({0, 10, 0});
    c.LookAt({0, 0, 0});
    EXPECT_NEAR(c.Forward().y, -1.0f, 1e-5f);
}

TEST(RenderCameraTest, BillboardFacesTheCamera) {
    RenderCamera camera;
    camera.SetPosition({5, 5, -5});
    camera.LookAt({0, 0, 0});
    const glm::mat4 m = Billboard::FacingCamera({0, 0, 0}, camera, {2.0f, 1.0f});
    // A quad faces -z in its own space; turned, its front looks back at the camera.
    const glm::vec3 front = glm::normalize(glm::vec3(m * glm::vec4(0, 0, -1, 0)));
    EXPECT_NEAR(glm::dot(front, -camera.Forward()), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::length(glm::vec3(m[0])), 2.0f, 1e-5f);
}

TEST(FogTest, LinearBetweenStartAndEnd) {
    Fog fog{true, glm::vec4(1.0f), 100.0f, 300.0f};
    EXPECT_FLOAT_EQ(fog.Visibility(50.0f), 1.0f);
    EXPECT_FLOAT_EQ(fog.Visibility(200.0f), 0.5f);
    EXPECT_FLOAT_EQ(fog.Visibility(400.0f), 0.0f);
    fog.end = fog.start; // a zero-width band is a hard edge, not a division by zero
    EXPECT_FLOAT_EQ(fog.Visibility(99.0f), 1.0f);
    EXPECT_FLOAT_EQ(fog.Visibility(101.0f), 0.0f);
    fog.enabled = false;
    EXPECT_FLOAT_EQ(fog.Visibility(1000.0f), 1.0f);
}

TEST(GradientTest, BlendsBetweenKeysAndHoldsPastThem) {
    // Keys given out of order are sorted.
    const Gradient g({{{0, 0, 1}, 1.0f}, {{1, 0, 0}, 0.0f}}, {{0.5f, 0.0f}, {0.0f, 1.0f}});
    EXPECT_EQ(g.Evaluate(-1.0f), glm::vec4(1, 0, 0, 0.5f));
    EXPECT_EQ(g.Evaluate(0.5f), glm::vec4(0.5f, 0, 0.5f, 0.25f));
    EXPECT_EQ(g.Evaluate(2.0f), glm::vec4(0, 0, 1, 0));
    EXPECT_EQ(Gradient().Evaluate(0.3f), glm::vec4(1.0f));
}

} // namespace

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageFile.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderer.h"
#include "render/GlTestContext.h"
#include "run/PrefabSupport.h"
#include "run/RoadTestSupport.h"

namespace {

// The three built roads drawn from behind the runner, as the game camera sees the start of a run:
// the road surface faces up, carries its skin's texture, and the sky stays clear above it.
// SONGROAD_RENDER_SHOTS=folder keeps the picture.
TEST(RoadRenderingTest, TheBuiltRoadIsSeenAheadOfTheRunnerInItsSkin) {
    GlTestContext context;
    std::string reason;
    if (!context.Open(180, 320, reason)) GTEST_SKIP() << "offscreen OpenGL ES is not available here: " << reason;
    auto renderer = Renderer::CreateGles();
    ASSERT_NE(renderer, nullptr);

    roadtest::RoadScene scene;
    RenderAssets assets;
    GameObject::Create("PrefabSupport").AddComponent<PrefabSupport>();
    scene.run->SetRoad(1);
    ASSERT_NE(scene.run->RoadMaterial, nullptr);
    scene.run->StartGamePlay(roadtest::EasyWithBreaks(), {}, {});
    scene.BuildFrames();
    ASSERT_TRUE(scene.run->IsRoadBuilt());

    const CSplinePoint start = scene.run->GetCSplinePoint(false, 50.0f, 0);
    const glm::vec3 forward = start.rotation * glm::vec3(0, 0, 1);
    GameObject& cameraObject = GameObject::Create("Main Camera");
    const glm::vec3 eye = start.position + glm::vec3(0, 6, 0) - forward * 15.0f;
    cameraObject.transform().SetPosition(eye);
    cameraObject.transform().SetRotation(glm::quatLookAtLH(glm::normalize(start.position + forward * 30.0f - eye),
                                                           glm::vec3(0, 1, 0)));
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.view.clearFlags = RenderCamera::ClearFlags::SolidColor;
    camera.view.backgroundColor = {0, 0, 0, 1};
    GameObject::Create("Settings").AddComponent<RenderSettings>();

    scene.engine.Frame(roadtest::kFrame);
    const int w = context.Width(), h = context.Height();
    SceneRenderer::RenderFrame(scene.engine, *renderer, w, h);
    const std::vector<std::uint8_t> pixels = renderer->ReadPixels(0, 0, w, h);
    if (const char* folder = std::getenv("SONGROAD_RENDER_SHOTS")) {
        ImageFile::SavePng(std::string(folder) + "/roads.png", w, h, pixels, true);
    }
    const auto at = [&](int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
        return glm::vec3(pixels[i], pixels[i + 1], pixels[i + 2]) / 255.0f;
    };
    // Below the middle: the road, lit, in the skin's blue; at the top: the clear sky.
    const glm::vec3 road = at(w / 2, h / 4);
    EXPECT_GT(road.b, 0.1f);
    EXPECT_GT(road.b, road.r);
    EXPECT_EQ(at(w / 2, h - 2), glm::vec3(0.0f));
}

} // namespace

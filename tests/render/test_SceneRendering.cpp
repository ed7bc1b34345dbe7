#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshPrimitives.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderer.h"
#include "render/GlTestContext.h"

namespace {

// The scene's objects, walked into the GLES renderer: what a player would see of a ball and a camera
// put together from components.
TEST(SceneRenderingTest, ACameraObjectSeesABallObjectInItsColour) {
    GlTestContext context;
    std::string reason;
    if (!context.Open(90, 160, reason)) GTEST_SKIP() << "offscreen OpenGL ES is not available here: " << reason;
    auto renderer = Renderer::CreateGles();
    ASSERT_NE(renderer, nullptr);

    Engine engine;
    GameObject& cameraObject = GameObject::Create("Main Camera");
    cameraObject.SetTag("MainCamera");
    GameObject& rig = GameObject::Create("Rig");
    rig.transform().SetPosition({0, 0, -10});
    cameraObject.transform().SetParent(&rig.transform(), false);
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.view.clearFlags = RenderCamera::ClearFlags::SolidColor;
    camera.view.backgroundColor = {0, 0, 0, 1};

    GameObject& ball = GameObject::Create("Ball");
    ball.AddComponent<MeshFilter>().SetMesh(std::make_shared<Mesh>(MeshPrimitives::Sphere(1.0f)));
    auto& look = ball.AddComponent<MeshRenderer>();
    look.SetSharedMaterial(std::make_shared<Material>(Material::Shader::Unlit));
    look.material()->SetMainColor({0, 1, 0, 1});
    GameObject& settings = GameObject::Create("Settings");
    settings.AddComponent<RenderSettings>().fog = {true, {1, 0, 0, 1}, 0.0f, 18.0f};

    auto centre = [&] {
        engine.Frame(1.0 / 60.0);
        SceneRenderer::RenderFrame(engine, *renderer, context.Width(), context.Height());
        const auto px = renderer->ReadPixels(context.Width() / 2, context.Height() / 2, 1, 1);
        return glm::vec4(px[0], px[1], px[2], px[3]) / 255.0f;
    };
    // 9 units away in an 18-unit fog: half ball, half fog.
    const glm::vec4 seen = centre();
    EXPECT_NEAR(seen.r, 0.5f, 0.02f);
    EXPECT_NEAR(seen.g, 0.5f, 0.02f);
    // Moving the camera's parent moves the view; hiding the ball leaves the background.
    rig.transform().SetPosition({0, 0, -5});
    EXPECT_NEAR(centre().g, 0.78f, 0.02f);
    ball.SetActive(false);
    EXPECT_NEAR(centre().g, 0.0f, 0.01f);
}

} // namespace

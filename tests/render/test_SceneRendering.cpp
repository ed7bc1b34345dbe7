#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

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
#include "platform/render/Texture.h"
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

// Two sky faces meet without a line: sampled across its edge a face would bleed in its opposite
// edge. Here the front face has one dark column on its left edge only; looking at the seam on its
// right (where the right-hand face, all grey, begins), nothing dark may show.
TEST(SceneRenderingTest, SkyFacesMeetWithoutALineWhereOneFacesOppositeEdgeWouldBleedIn) {
    GlTestContext context;
    std::string reason;
    if (!context.Open(160, 160, reason)) GTEST_SKIP() << "offscreen OpenGL ES is not available here: " << reason;
    auto renderer = Renderer::CreateGles();
    ASSERT_NE(renderer, nullptr);
    Engine engine;
    const auto face = [](bool darkLeftColumn) {
        constexpr int n = 32;
        std::vector<std::uint8_t> rgba;
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                const std::uint8_t v = darkLeftColumn && x == 0 ? 0 : 160;
                rgba.insert(rgba.end(), {v, v, v, 255});
            }
        }
        return std::make_shared<Texture>(n, n, std::move(rgba));
    };
    auto sky = std::make_shared<Material>(Material::Shader::Skybox);
    for (int i = 0; i < 6; ++i) sky->SetTexture(Material::kSkyboxSlots[i], face(i == 0));
    GameObject::Create("Settings").AddComponent<RenderSettings>().skybox = sky;
    GameObject& cameraObject = GameObject::Create("Main Camera");
    cameraObject.SetTag("MainCamera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.view.clearFlags = RenderCamera::ClearFlags::Skybox;
    camera.SetFieldOfView(30.0f);
    cameraObject.transform().SetLocalEulerAngles({0.0f, 45.0f, 0.0f});  // the front face's right edge
    engine.Frame(1.0 / 60.0);
    renderer->BeginFrame(context.Width(), context.Height());
    SceneRenderer::RenderFrame(engine, *renderer, context.Width(), context.Height());
    const auto row = renderer->ReadPixels(0, context.Height() / 2, context.Width(), 1);
    int darkest = 255;
    for (std::size_t i = 0; i + 3 < row.size(); i += 4) darkest = std::min<int>(darkest, row[i]);
    EXPECT_GT(darkest, 140) << "a dark line where the faces meet";
}

} // namespace

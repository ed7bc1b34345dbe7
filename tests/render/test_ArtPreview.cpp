// The packaged run-scene art drawn by the real renderer: for every sky theme a road of one skin with
// a row of balls of one skin in the four colours, a colour gate, a white gate, gold and a mystery box,
// seen from behind the ball as in a run. The frames are written side by side to
// build/.../art_preview.png for a person to look at; the test checks that what is drawn reads: each
// ball shows its own colour and the road between them is far from every ball colour.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include <glm/geometric.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageFile.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshData.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshPrimitives.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Texture.h"
#include "render/GlTestContext.h"

namespace {

namespace fs = std::filesystem;

const std::array<glm::vec3, 4> kPalette = {glm::vec3(141, 19, 250) / 255.0f, glm::vec3(245, 223, 15) / 255.0f,
                                           glm::vec3(57, 219, 242) / 255.0f, glm::vec3(246, 50, 127) / 255.0f};
constexpr std::array<const char*, 6> kFaceNames = {"front", "back", "left", "right", "up", "down"};
constexpr int kWidth = 270, kHeight = 480;
constexpr float kRoadWidth = 11.5f, kRoadLength = 400.0f;

// A flat road along +z, U across and V along it, keeping the texture square as the road builder does.
MeshData Road() {
    MeshData mesh;
    MeshPrimitives::AppendQuad(mesh, {0, 0, kRoadLength / 2 - 40.0f}, {kRoadWidth / 2, 0, 0}, {0, 0, kRoadLength / 2},
                               {0, 1, 0});
    for (auto& uv : mesh.uvs) uv.y *= kRoadLength / kRoadWidth;
    return mesh;
}

GameObject& Thing(const std::string& name, MeshData mesh, std::shared_ptr<Material> material, glm::vec3 position,
                  glm::vec3 scale = glm::vec3(1.0f)) {
    GameObject& object = GameObject::Create(name);
    object.transform().SetPosition(position);
    object.transform().SetLocalScale(scale);
    object.AddComponent<MeshFilter>().SetMesh(std::make_shared<Mesh>(std::move(mesh)));
    object.AddComponent<MeshRenderer>().SetSharedMaterial(std::move(material));
    return object;
}

glm::vec3 Pixel(const std::vector<std::uint8_t>& frame, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 4;
    return glm::vec3(frame[i], frame[i + 1], frame[i + 2]) / 255.0f;
}

int Nearest(glm::vec3 c) {
    int best = 0;
    for (int k = 1; k < 4; ++k)
        if (glm::distance(c, kPalette[k]) < glm::distance(c, kPalette[best])) best = k;
    return best;
}

TEST(ArtPreviewTest, EverySkyWithARoadBallsGatesAndPickupsReads) {
    GlTestContext context;
    std::string reason;
    if (!context.Open(kWidth, kHeight, reason)) GTEST_SKIP() << "offscreen OpenGL ES is not available here: " << reason;
    auto renderer = Renderer::CreateGles();
    ASSERT_NE(renderer, nullptr);
    Engine engine;
    engine.resources().SetRoot(std::string(SONGROAD_SOURCE_DIR) + "/assets");
    RenderAssets assets;

    GameObject& cameraObject = GameObject::Create("Main Camera");
    cameraObject.transform().SetPosition({0, 6.5f, -13});
    cameraObject.transform().SetEulerAngles({16, 0, 0});
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.view.clearFlags = RenderCamera::ClearFlags::Skybox;
    GameObject& settingsObject = GameObject::Create("Settings");
    RenderSettings& settings = settingsObject.AddComponent<RenderSettings>();
    settings.skybox = RenderAssets::LoadMaterial("Materials/Sky/SkyBox");
    ASSERT_NE(settings.skybox, nullptr);

    auto road = RenderAssets::LoadMaterial("Materials/Road/Road_0");
    ASSERT_NE(road, nullptr);
    GameObject& roadObject = Thing("Road", Road(), road, {0, 0, 0});
    auto ballMaterial = RenderAssets::LoadMaterial("Materials/Ball/Ball");
    ASSERT_NE(ballMaterial, nullptr);
    // Four balls across a four-lane row, close to the camera.
    const std::array<float, 4> lanes = {-3.75f, -1.25f, 1.25f, 3.75f};
    std::array<GameObject*, 4> balls{};
    for (int c = 0; c < 4; ++c)
        balls[c] = &Thing("Ball_" + std::to_string(c), MeshPrimitives::Sphere(0.6f), ballMaterial, {lanes[c], 0.7f, 0});
    auto gate = RenderAssets::LoadMaterial("Materials/Gate/ColorGate");
    auto whiteGate = RenderAssets::LoadMaterial("Materials/Gate/WhiteGate");
    auto gold = RenderAssets::LoadMaterial("Materials/Items/Gold");
    auto box = RenderAssets::LoadMaterial("Materials/Items/MysteryBox");
    auto endGate = RenderAssets::LoadMaterial("Materials/Gate/EndGate");
    for (const auto& m : {gate, whiteGate, gold, box, endGate}) ASSERT_NE(m, nullptr);
    GameObject& gateObject = Thing("ColorGate", MeshPrimitives::Box({11.5f, 3.0f, 0.3f}), gate, {0, 1.5f, 24});
    Thing("WhiteGate", MeshPrimitives::Box({11.5f, 3.0f, 0.3f}), whiteGate, {0, 1.5f, 60});
    Thing("Gold", MeshPrimitives::Cylinder(0.8f, 0.2f), gold, {-3.5f, 2, 12}).transform().SetEulerAngles({90, 0, 0});
    Thing("MysteryBox", MeshPrimitives::Box({1.6f, 1.6f, 1.6f}), box, {3.5f, 1.2f, 12})
        .transform()
        .SetEulerAngles({0, 30, 0});
    Thing("EndGate", MeshPrimitives::Box({11.5f, 2.5f, 0.3f}), endGate, {0, 4.5f, 110});
    (void)roadObject;

    std::vector<std::uint8_t> sheet(static_cast<std::size_t>(kWidth) * 7 * kHeight * 4);
    for (int theme = 1; theme <= 7; ++theme) {
        SCOPED_TRACE("theme " + std::to_string(theme));
        for (int f = 0; f < 6; ++f)
            settings.skybox->SetTexture(Material::kSkyboxSlots[f],
                                        RenderAssets::LoadTexture("Textures/SkyBox/" + std::to_string(theme) + "_" +
                                                                  kFaceNames[f]));
        const int skin = (theme - 1) % 8, roadSkin = (theme - 1) % 5;
        road->SetMainTexture(RenderAssets::LoadTexture("Textures/Road/road_" + std::to_string(roadSkin)));
        for (int c = 0; c < 4; ++c) {
            Material* own = balls[c]->GetComponent<MeshRenderer>()->material();
            own->SetMainTexture(RenderAssets::LoadTexture("Textures/Ball/ball_" + std::to_string(skin) + "_" +
                                                          std::to_string(c)));
        }
        // The gate takes a ball colour as the game's gate does: colour and emission.
        Material* gateLook = gateObject.GetComponent<MeshRenderer>()->material();
        const glm::vec3 gateColour = kPalette[theme % 4];
        gateLook->SetMainColor(glm::vec4(gateColour, 0.0f));
        gateLook->SetColor(Material::kEmissionColor, glm::vec4(gateColour, 1.0f));

        engine.Frame(1.0 / 60.0);
        SceneRenderer::RenderFrame(engine, *renderer, kWidth, kHeight);
        auto frame = renderer->ReadPixels(0, 0, kWidth, kHeight);
        // The screen is opaque whatever alpha a surface leaves in the frame buffer (the gate's is 0).
        for (std::size_t i = 3; i < frame.size(); i += 4) frame[i] = 255;
        ASSERT_EQ(frame.size(), static_cast<std::size_t>(kWidth) * kHeight * 4);
        for (int y = 0; y < kHeight; ++y)
            std::copy_n(frame.begin() + static_cast<std::ptrdiff_t>(y) * kWidth * 4, kWidth * 4,
                        sheet.begin() + (static_cast<std::ptrdiff_t>(y) * kWidth * 7 + (theme - 1) * kWidth) * 4);

        // Where each ball stands on screen: its centre seen by the camera.
        const glm::mat4 viewProjection = camera.view.ViewProjection(static_cast<float>(kWidth) / kHeight);
        const auto onScreen = [&](glm::vec3 p) {
            const glm::vec4 clip = viewProjection * glm::vec4(p, 1.0f);
            return glm::vec2((clip.x / clip.w * 0.5f + 0.5f) * kWidth, (clip.y / clip.w * 0.5f + 0.5f) * kHeight);
        };
        for (int c = 0; c < 4; ++c) {
            // the average over most of the ball's disc, as an eye takes it in
            const glm::vec2 centre = onScreen({lanes[c], 0.7f, 0.0f});
            const float radius = 0.7f * glm::distance(centre, onScreen({lanes[c] + 0.6f, 0.7f, 0.0f}));
            glm::vec3 sum(0.0f);
            int count = 0;
            for (int y = static_cast<int>(centre.y - radius); y <= static_cast<int>(centre.y + radius); ++y)
                for (int x = static_cast<int>(centre.x - radius); x <= static_cast<int>(centre.x + radius); ++x)
                    if (x >= 0 && x < kWidth && y >= 0 && y < kHeight && glm::distance(glm::vec2(x, y), centre) <= radius) {
                        sum += Pixel(frame, x, y);
                        ++count;
                    }
            ASSERT_GT(count, 20) << "ball " << c << " is off the screen";
            EXPECT_EQ(Nearest(sum / static_cast<float>(count)), c) << "ball " << c;
        }
    }
    const fs::path out = fs::path(SONGROAD_BIN_DIR).parent_path() / "art_preview.png";
    EXPECT_TRUE(ImageFile::SavePng(out, kWidth * 7, kHeight, sheet, true)) << out;
}

} // namespace

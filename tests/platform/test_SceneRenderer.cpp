/*
 * Builds small scenes, renders them into a NullRenderer and checks the draw items, cameras and
 * environment that come out. The fixture's Frame advances the engine and then walks the scene, so
 * drawing sees the transforms and particles of that same step. Objects are created through static
 * calls that name no engine, so an Engine is constructed first in each test. Other tests cover fog
 * coloured by the sky, component settings read from JSON, and screenshots, which are queued first
 * and written when the frame is drawn.
 */
#include "platform/render/SceneRenderer.h"

#include <gtest/gtest.h>

#include "platform/TempDir.h"

#include <filesystem>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PrefabNode.h"
#include "platform/engine/Resolver.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshPrimitives.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RegisterRenderComponents.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/Texture.h"

namespace {

// A scene whose fog follows its sky takes the side faces' colour just under the horizon, and
// takes it again when a face changes (another sky theme); a plain fog keeps its own colour.
TEST(SkyFog, TheFogTakesTheSkysColourUnderTheHorizon) {
    Engine engine;
    GameObject& o = GameObject::Create("RenderSettings");
    RenderSettings& settings = o.AddComponent<RenderSettings>();
    settings.fog.enabled = true;
    settings.skybox = std::make_shared<Material>(Material::Shader::Skybox);
    // Each face: its upper half bright, its lower half (under the horizon) dark red.
    const auto face = [](glm::vec4 below) {
        std::vector<std::uint8_t> rgba;
        for (int y = 0; y < 8; ++y) {
            // Rows 0 to 3 take the given colour and rows 4 to 7 are white, so the horizon lies
            // between rows 3 and 4.
            const glm::vec4 c = y < 4 ? below : glm::vec4(1.0f);  // rows from the bottom
            for (int x = 0; x < 8; ++x) {
                // Scaling to bytes turns 0.4 into 102 and 0.2 into 51. One byte step is about
                // 0.004, well inside the 0.01 tolerance used below.
                for (int k = 0; k < 4; ++k) rgba.push_back(static_cast<std::uint8_t>(c[k] * 255.0f));
            }
        }
        return std::make_shared<Texture>(8, 8, std::move(rgba));
    };
    for (int i = 0; i < 6; ++i) settings.skybox->SetTexture(Material::kSkyboxSlots[i], face(glm::vec4(0.4f, 0.0f, 0.2f, 1.0f)));
    // The skybox is already set here, but fogFromSky is still off, so the fog's default grey comes
    // back.
    EXPECT_EQ(settings.Environment().fog.color, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f)) << "a plain fog keeps its colour";
    settings.fogFromSky = true;
    const glm::vec4 fog = settings.Environment().fog.color;
    EXPECT_NEAR(fog.r, 0.4f, 0.01f);
    EXPECT_NEAR(fog.g, 0.0f, 0.01f);
    EXPECT_NEAR(fog.b, 0.2f, 0.01f);
    // Only the first four slots change; the last two keep their red. A result with no red in it
    // shows that those two do not count towards the fog, and that the colour taken earlier is not
    // kept once a face is replaced.
    for (int i = 0; i < 4; ++i) settings.skybox->SetTexture(Material::kSkyboxSlots[i], face(glm::vec4(0.0f, 0.0f, 0.6f, 1.0f)));
    EXPECT_NEAR(settings.Environment().fog.color.b, 0.6f, 0.01f);
    EXPECT_NEAR(settings.Environment().fog.color.r, 0.0f, 0.01f);
}


// A scene with a camera looking down +z and balls in front of it, walked into a null renderer.
class SceneRendererTest : public ::testing::Test {
protected:
    SceneRendererTest() : sphere_(std::make_shared<Mesh>(MeshPrimitives::Sphere())), red_(std::make_shared<Material>()) {
        red_->SetMainColor({1, 0, 0, 1});
        GameObject& cam = GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0, 0, -10});
        camera_ = &cam.AddComponent<Camera>();
    }
    // The balls share one mesh and one material, so a change made through the shared material
    // would show on all of them.
    GameObject& Ball(const std::string& name, glm::vec3 at, Transform* parent = nullptr) {
        GameObject& o = GameObject::Create(name, parent);
        o.transform().SetPosition(at);
        o.AddComponent<MeshFilter>().SetMesh(sphere_);
        o.AddComponent<MeshRenderer>().SetSharedMaterial(red_);
        return o;
    }
    void Frame() {
        engine_.Frame(1.0 / 60.0);
        SceneRenderer::RenderFrame(engine_, renderer_, 90, 160);
    }
    std::vector<float> DrawnZ() const {
        std::vector<float> z;
        // Column 3 of the world matrix is the translation. The values keep the order in which the
        // items were drawn.
        for (const DrawItem& item : renderer_.DrawnItems()) z.push_back(item.world[3].z);
        return z;
    }

    // Declared first, so it exists before the constructor body creates objects and is destroyed
    // after the other members.
    Engine engine_;
    NullRenderer renderer_;
    std::shared_ptr<Mesh> sphere_;
    std::shared_ptr<Material> red_;
    Camera* camera_ = nullptr;
};

TEST_F(SceneRendererTest, DrawsActiveRenderersWithTheirWorldPlaceOnly) {
    GameObject& parent = GameObject::Create("Row");
    parent.transform().SetPosition({0, 0, 20});
    Ball("near", {0, 0, 5});
    // The local position replaces the one Ball set: (1, 0, 2) under a parent at z 20 gives world x
    // 1 and z 22.
    Ball("child", {0, 0, 20}, &parent.transform()).transform().SetLocalPosition({1, 0, 2});
    Ball("hidden", {0, 0, 30}).SetActive(false);
    GameObject& folded = GameObject::Create("Folded");
    Ball("under hidden", {0, 0, 31}, &folded.transform());
    // The ball below stays active itself; its inactive parent is what keeps it from being drawn.
    folded.SetActive(false);
    Ball("disabled", {0, 0, 32}).GetComponent<MeshRenderer>()->SetEnabled(false);
    GameObject& noMesh = Ball("no mesh", {0, 0, 33});
    // The renderer is still enabled here, so this covers an object that has nothing to draw.
    noMesh.GetComponent<MeshFilter>()->SetMesh(nullptr);
    Frame();
    EXPECT_EQ(DrawnZ(), (std::vector<float>{5, 22}));
    EXPECT_EQ(renderer_.DrawnItems()[1].world[3].x, 1.0f);
    EXPECT_EQ(renderer_.Stats().cameras, 1);
}

TEST_F(SceneRendererTest, CamerasGoInDepthOrderAndTakeTheirTransform) {
    GameObject& ui = GameObject::Create("UI Camera");
    Camera& overlay = ui.AddComponent<Camera>();
    overlay.SetDepth(5.0f);
    camera_->SetDepth(-1.0f);
    GameObject& off = GameObject::Create("Off Camera");
    // A disabled camera is neither listed nor counted, so two remain, with depth -1 ahead of depth
    // 5.
    off.AddComponent<Camera>().SetEnabled(false);
    Frame();
    const auto cameras = SceneRenderer::Cameras(engine_);
    ASSERT_EQ(cameras.size(), 2u);
    EXPECT_EQ(cameras[0], camera_);
    EXPECT_EQ(cameras[1], &overlay);
    EXPECT_EQ(renderer_.Stats().cameras, 2);
    // The fixture placed only the transform, so the view must have taken its position from there.
    EXPECT_EQ(camera_->view.Position(), glm::vec3(0, 0, -10));
    EXPECT_EQ(Camera::main(), camera_);
    // The main camera's screen point of a thing straight ahead is the screen's centre.
    const glm::vec3 p = camera_->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(p.x, Screen::width() / 2.0f, 1e-3f);
    // Depth is measured from the camera: it stands at z -10, so the origin is 10 away.
    EXPECT_NEAR(p.z, 10.0f, 1e-4f);
}

TEST_F(SceneRendererTest, OwnMaterialLeavesTheSharedOneAlone) {
    GameObject& a = Ball("a", {0, 0, 5});
    GameObject& b = Ball("b", {0, 0, 6});
    // Asking for material() gives this renderer a copy of its own, and sharedMaterial() on the
    // same renderer returns that copy from then on. That is why a reads blue below while b stays
    // red.
    a.GetComponent<MeshRenderer>()->material()->SetMainColor({0, 0, 1, 1});
    EXPECT_EQ(b.GetComponent<MeshRenderer>()->sharedMaterial()->color(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(a.GetComponent<MeshRenderer>()->sharedMaterial()->color(), glm::vec4(0, 0, 1, 1));
    // A copy of a recoloured object shows its colour, and recolouring the copy leaves the original alone.
    GameObject& copy = engine_.Clone(a, nullptr);
    MeshRenderer* copied = copy.GetComponent<MeshRenderer>();
    EXPECT_EQ(copied->sharedMaterial()->color(), glm::vec4(0, 0, 1, 1));
    // The clone starts out with a's blue, so material() has to make a further copy here, or a
    // would turn green as well.
    copied->material()->SetMainColor({0, 1, 0, 1});
    EXPECT_EQ(a.GetComponent<MeshRenderer>()->sharedMaterial()->color(), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(copy.GetComponent<MeshFilter>()->mesh(), sphere_);
}

TEST_F(SceneRendererTest, EffectsAndEnvironmentComeFromTheScene) {
    GameObject& fx = GameObject::Create("Explore");
    fx.transform().SetPosition({0, 0, 10});
    // Settings come before the object wakes, as a template's do.
    auto quiet = [](int count) {
        auto c = std::make_unique<ParticleSystem>();
        // Without this the effect could start by itself, and the first Frame below expects nothing
        // to be drawn.
        c->playOnAwake = false;
        // One burst at time 0 releases the whole count at once, so the number of quads is known in
        // advance.
        c->main().bursts = {{0.0f, count}};
        return c;
    };
    // This AddComponent takes ownership and returns the base type; the cast holds because quiet
    // makes a ParticleSystem.
    auto& ps = static_cast<ParticleSystem&>(fx.AddComponent(quiet(12)));
    ps.material = std::make_shared<Material>(Material::Shader::Particles);
    GameObject& part = GameObject::Create("Beam", &fx.transform());
    auto& beam = static_cast<ParticleSystem&>(part.AddComponent(quiet(3)));
    beam.material = ps.material;

    GameObject& ball = GameObject::Create("Ball");
    TrailRenderer& trail = ball.AddComponent<TrailRenderer>();
    trail.material = std::make_shared<Material>(Material::Shader::Particles);
    // With no minimum distance, each one-unit step of the ball can add a point to the trail.
    trail.trail.minVertexDistance = 0.0f;

    GameObject& settings = GameObject::Create("Settings");
    RenderSettings& rs = settings.AddComponent<RenderSettings>();
    rs.fog = {true, {1, 0, 0, 1}, 10.0f, 20.0f};
    rs.skybox = std::make_shared<Material>(Material::Shader::Skybox);

    Frame();
    EXPECT_TRUE(renderer_.DrawnItems().empty()); // nothing playing, the trail has one point
    ps.Play(); // and its child
    for (int i = 0; i < 3; ++i) {
        ball.transform().SetPosition({0.0f, 0.0f, 5.0f + i});
        Frame();
    }
    EXPECT_TRUE(beam.isPlaying());
    // One item for each of the two particle systems and one for the trail. The ball itself has no
    // MeshRenderer.
    ASSERT_EQ(renderer_.DrawnItems().size(), 3u);
    // Both particle systems use the same material and the trail has another, so matching on it
    // leaves the trail out. Each particle is a quad of four vertices: 12 and 3 particles make 60
    // vertices, or 15 quads.
    std::size_t quads = 0;
    for (const DrawItem& item : renderer_.DrawnItems())
        if (item.material == ps.material.get()) quads += item.mesh->Data().VertexCount() / 4;
    EXPECT_EQ(quads, 15u);
    const RenderEnvironment env = SceneRenderer::Environment(engine_);
    EXPECT_TRUE(env.fog.enabled);
    EXPECT_EQ(env.skybox, rs.skybox.get());
    // With the settings object inactive, the environment goes back to having its fog off.
    settings.SetActive(false);
    EXPECT_FALSE(SceneRenderer::Environment(engine_).fog.enabled);
}

TEST_F(SceneRendererTest, TemplatesNameTheComponentsAndTheirSettings) {
    ComponentRegistry registry;
    RegisterRenderComponents(registry);
    // A braced list becomes a JSON object only when each element is a pair that starts with a
    // string; otherwise it becomes an array. So bursts is an array of time and count pairs, and
    // lifetime is an array of two numbers.
    const nlohmann::json settings = {
        {"MeshFilter", {{"mesh", "Box"}, {"size", {1, 2, 3}}}},
        {"MeshRenderer", {{"color", {0, 1, 0, 1}}, {"sortingOrder", 3}}},
        {"Camera", {{"fieldOfView", 24}, {"clearFlags", "SolidColor"}, {"depth", 2}, {"backgroundColor", {0, 0, 0}}}},
        {"ParticleSystem", {{"bursts", {{0, 20}, {0.5, 5}}}, {"lifetime", {1, 2}}, {"shape", "Cone"}, {"looping", true}}},
        {"TrailRenderer", {{"time", 0.25}, {"startWidth", 2}}},
        {"RenderSettings", {{"fog", true}, {"fogStart", 40}, {"fogEnd", 250}}},
    };
    GameObject& o = GameObject::Create("Loaded");
    Resolver resolver({&o}, true, "test");
    // The JSON library keeps object keys sorted, so Camera is loaded first and TrailRenderer last,
    // whatever order they are written in above.
    for (const auto& [type, values] : settings.items()) {
        std::unique_ptr<Component> c = registry.Create(type);
        ASSERT_NE(c, nullptr) << type;
        // Loaded before it joins the object, so the settings are in place when the component
        // wakes.
        c->Load(PrefabNode(values, type), resolver);
        o.AddComponent(std::move(c));
    }
    // The box is centred on its origin, so a size of 1, 2, 3 reaches half of that on each axis.
    EXPECT_EQ(o.GetComponent<MeshFilter>()->mesh()->BoundsMax(), glm::vec3(0.5f, 1.0f, 1.5f));
    EXPECT_EQ(o.GetComponent<MeshRenderer>()->sharedMaterial()->color(), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(o.GetComponent<MeshRenderer>()->sortingOrder, 3);
    const Camera* cam = o.GetComponent<Camera>();
    EXPECT_EQ(cam->fieldOfView(), 24.0f);
    EXPECT_EQ(cam->view.clearFlags, RenderCamera::ClearFlags::SolidColor);
    // The template gives three numbers; the missing alpha is filled in as 1.
    EXPECT_EQ(cam->view.backgroundColor, glm::vec4(0, 0, 0, 1));
    const auto& s = o.GetComponent<ParticleSystem>()->simulation.settings;
    ASSERT_EQ(s.bursts.size(), 2u);
    EXPECT_EQ(s.bursts[1].count, 5);
    // The lifetime pair is a minimum and a maximum, so the second number lands here.
    EXPECT_EQ(s.startLifetimeMax, 2.0f);
    EXPECT_EQ(s.shape, ParticleSimulation::Shape::Cone);
    EXPECT_TRUE(s.looping);
    EXPECT_EQ(o.GetComponent<TrailRenderer>()->trail.time, 0.25f);
    EXPECT_EQ(o.GetComponent<RenderSettings>()->fog.end, 250.0f);
}

} // namespace

namespace {

TEST_F(SceneRendererTest, AScreenshotAskedForInAFrameIsWrittenWhenItIsDrawn) {
    const enginetest::TempDir folder;
    const std::filesystem::path& dir = folder.path();
    // The file name given below is relative, and the picture is written under this folder.
    engine_.application().persistentDataPath = dir.string();
    EXPECT_FALSE(ScreenCapture::CaptureScreenshot("screenshot.png")); // nothing to capture with yet
    // The static calls find this object without being handed it; from here on a request can be
    // accepted.
    ScreenCapture capture;
    // A step up, an absolute path and an empty name. A capture now exists, so each refusal comes
    // from the name itself.
    for (const char* bad : {"../screenshot.png", "/tmp/screenshot.png", ""})
        EXPECT_FALSE(ScreenCapture::CaptureScreenshot(bad)) << bad;
    EXPECT_TRUE(ScreenCapture::CaptureScreenshot("screenshot.png"));
    // The request has only been queued; the file appears once Frame has drawn.
    EXPECT_FALSE(std::filesystem::exists(dir / "screenshot.png"));
    Frame();
    EXPECT_TRUE(std::filesystem::exists(dir / "screenshot.png"));
    // Drawing the frame already took the request, so it is not left over for the next one.
    EXPECT_TRUE(capture.TakePending().empty());
}

} // namespace

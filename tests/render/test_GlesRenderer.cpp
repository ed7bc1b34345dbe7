/*
 * Renders small scenes through the OpenGL ES renderer into an offscreen context and compares
 * pixels read back with colours computed from the scene's geometry, fog and blending. A base
 * fixture holds the context and gives each test its own renderer; one derived fixture builds a
 * foggy curved road, the other a single quad for isolated drawing rules. Tests call BeginFrame,
 * then Render, then read the pixels. Draw items and the environment hold raw pointers, so meshes
 * and materials must outlive the draws that use them. Without a context, the tests skip.
 */
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/RenderCamera.h"
#include "platform/render/ImageFile.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshPrimitives.h"
#include "platform/render/ParticleSimulation.h"
#include "platform/render/RenderEnvironment.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "render/GlTestContext.h"

namespace {

// The size asked of the context. The fixtures read the actual size back into width_ and height_,
// and projections and view-relative pixel positions use those instead.
constexpr int kWidth = 270;
constexpr int kHeight = 480;
constexpr float kRoadWidth = 11.5f;
constexpr float kRoadRadius = 400.0f; // the test road bends right on a circle of this radius

// IsSky separates sky from ground by blue minus red, so these colours have to keep that gap: fog
// gives -0.10 and asphalt 0.02, while the two sky colours give 0.45 and 0.65. Any mix of fog and
// asphalt stays far below the 0.2 threshold.
const glm::vec4 kFogColor{0.95f, 0.75f, 0.85f, 1.0f};
const glm::vec4 kSkyLow{0.55f, 0.75f, 1.0f, 1.0f};
const glm::vec4 kSkyHigh{0.15f, 0.35f, 0.8f, 1.0f};
const glm::vec4 kAsphalt{0.25f, 0.25f, 0.27f, 1.0f};

// The macro comes from the build. parent_path drops the last path component, so the picture lands
// beside the binary directory, not in it; if the macro ended in a slash, only the slash would be
// dropped.
std::filesystem::path OutputDir() { return std::filesystem::path(SONGROAD_BIN_DIR).parent_path(); }

// The road's centre line at arc length s, and the unit vector to its right (y up, z forward, x right).
glm::vec3 RoadPoint(float s) {
    // The circle's centre is (400, 0, 0), so s = 0 is the origin heading along +z. For s = 150 the
    // angle is 0.375 and the point is about (27.8, 0, 146.5). Negative s continues the curve
    // behind the origin.
    const float a = s / kRoadRadius;
    return {kRoadRadius - kRoadRadius * std::cos(a), 0.0f, kRoadRadius * std::sin(a)};
}
glm::vec3 RoadRight(float s) {
    // Uses the same angle as RoadPoint, so the vector points from the road towards the circle's
    // centre: (1, 0, 0) at s = 0, turning towards -z as the road bends.
    const float a = s / kRoadRadius;
    return {std::cos(a), 0.0f, -std::sin(a)};
}

// A flat strip along the curve, wound to face up, with V running in road widths so the texture keeps its
// aspect (as the road extruder does).
MeshData CurvedRoad(float from, float to, int steps) {
    MeshData m;
    // The inclusive bound gives steps + 1 cross-sections, one more than the number of quads. Each
    // adds its left vertex and then its right one, so left vertices have even indices and right
    // ones odd; the index loop below relies on that.
    for (int i = 0; i <= steps; ++i) {
        const float s = from + (to - from) * static_cast<float>(i) / steps;
        const glm::vec3 p = RoadPoint(s), r = RoadRight(s) * (kRoadWidth * 0.5f);
        m.positions.insert(m.positions.end(), {p - r, p + r});
        m.normals.insert(m.normals.end(), 2, glm::vec3(0.0f, 1.0f, 0.0f));
        // V is not held to 0..1: for s from -40 to 400 it runs from about -3.5 to 34.8, so the
        // texture has to repeat along the road.
        m.uvs.insert(m.uvs.end(), {{0.0f, s / kRoadWidth}, {1.0f, s / kRoadWidth}});
    }
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(steps); ++i) {
        // Quad i joins cross-sections i and i + 1. For the last quad, tr is 2 * steps + 1, exactly
        // the last vertex.
        const std::uint32_t bl = i * 2, br = bl + 1, tl = bl + 2, tr = bl + 3;
        m.indices.insert(m.indices.end(), {bl, br, tr, bl, tr, tl});
    }
    return m;
}

// Expects channels in 0..1. Rounding makes 0.5 into 128, which the tests' tolerances absorb; a
// value outside the range would wrap in the cast to a byte instead of saturating.
std::vector<std::uint8_t> Rgba(const glm::vec4& c) {
    return {static_cast<std::uint8_t>(std::lround(c.r * 255)), static_cast<std::uint8_t>(std::lround(c.g * 255)),
            static_cast<std::uint8_t>(std::lround(c.b * 255)), static_cast<std::uint8_t>(std::lround(c.a * 255))};
}

std::shared_ptr<Texture> RoadTexture() {
    const int w = 64, h = 64;
    std::vector<std::uint8_t> px;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The lines fill columns 3 to 5 and 58 to 60, symmetric about the middle. On a road
            // 11.5 wide they lie roughly 4.7 to 5.2 units from the centre, so road samples at up
            // to 4 units see plain asphalt.
            const bool edgeLine = (x >= 3 && x < 6) || (x >= w - 6 && x < w - 3);
            const auto c = Rgba(edgeLine ? glm::vec4(0.95f, 0.95f, 0.95f, 1.0f) : kAsphalt);
            px.insert(px.end(), c.begin(), c.end());
        }
    }
    return std::make_shared<Texture>(w, h, std::move(px));
}

std::shared_ptr<Texture> SkyGradient() {
    const int h = 32;
    std::vector<std::uint8_t> px;
    for (int y = 0; y < h; ++y) {
        // Each row takes the gradient at its texel centre, with row 0 at the bottom (v = 0).
        // Filtering between rows then reproduces the gradient, which lets the sky test predict a
        // colour from v alone.
        const auto c = Rgba(glm::mix(kSkyLow, kSkyHigh, (y + 0.5f) / h));
        for (int x = 0; x < 4; ++x) px.insert(px.end(), c.begin(), c.end());
    }
    auto t = std::make_shared<Texture>(4, h, std::move(px));
    // With repeat wrapping, filtering at the top and bottom edges would blend the high colour into
    // the low one.
    t->wrap = Texture::Wrap::Clamp;
    t->mipmaps = false;
    return t;
}

// Turns RGBA bytes into one mean colour in 0..1. The input must hold at least one whole pixel: an
// empty buffer would divide zero by zero and yield NaN, which fails the comparisons that follow.
glm::vec4 Average(const std::vector<std::uint8_t>& rgba) {
    glm::vec4 sum(0.0f);
    for (std::size_t i = 0; i < rgba.size(); i += 4)
        sum += glm::vec4(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]);
    return sum / (255.0f * static_cast<float>(rgba.size() / 4));
}

// Compares red, green and blue only. Alpha is ignored, so the alpha in the expected colours
// documents intent but checks nothing. Failures are non-fatal, and all three channels get
// reported.
void ExpectNear(const glm::vec4& actual, const glm::vec4& expected, float tolerance, const char* what) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << what << " channel " << i;
}

// One offscreen context for the whole suite; each test gets a fresh renderer.
class GlesRendererTest : public ::testing::Test {
protected:
    // GoogleTest runs this for each suite built on a derived fixture, so the road tests and the
    // rule tests each open and close a context. A failed Open leaves context_ null, which SetUp
    // takes as the signal to skip, and skipReason_ keeps the explanation.
    static void SetUpTestSuite() {
        context_ = std::make_unique<GlTestContext>();
        if (!context_->Open(kWidth, kHeight, skipReason_)) context_.reset();
    }
    static void TearDownTestSuite() { context_.reset(); }

    void SetUp() override {
        // GTEST_SKIP returns from this function only. A derived SetUp therefore has to test
        // IsSkipped() after calling this one, or it would go on building its scene.
        if (!context_) GTEST_SKIP() << "offscreen OpenGL ES is not available here: " << skipReason_;
        renderer_ = Renderer::CreateGles();
        ASSERT_NE(renderer_, nullptr);
        width_ = context_->Width();
        height_ = context_->Height();
    }
    // Runs before TearDownTestSuite closes the context, so the renderer is destroyed while its
    // context still exists.
    void TearDown() override { renderer_.reset(); }

    // Takes a point as WorldToScreenPoint returns it, with y counted up from the bottom, and
    // truncates it to the pixel containing it. The z component is not used.
    glm::vec4 PixelAt(const glm::vec3& screen) {
        return Average(renderer_->ReadPixels(static_cast<int>(screen.x), static_cast<int>(screen.y), 1, 1));
    }
    // Averages a square of 2 * half + 1 pixels centred on the point: half = 1 reads 3 by 3, half =
    // 6 reads 13 by 13. The whole square should lie inside the target.
    glm::vec4 AreaAt(const glm::vec3& screen, int half) {
        return Average(renderer_->ReadPixels(static_cast<int>(screen.x) - half, static_cast<int>(screen.y) - half,
                                             half * 2 + 1, half * 2 + 1));
    }

    static inline std::unique_ptr<GlTestContext> context_;
    static inline std::string skipReason_;
    std::unique_ptr<Renderer> renderer_;
    int width_ = 0;
    int height_ = 0;
};

// The run's view: a curved road under fog and sky, balls in the four colours, a burst of particles.
class RoadSceneTest : public GlesRendererTest {
protected:
    void SetUp() override {
        GlesRendererTest::SetUp();
        if (IsSkipped()) return;
        camera_.SetPosition({0.0f, 11.0f, -23.0f});
        // A positive turn about x tips the forward +z axis downwards, so the camera looks 15
        // degrees down at the road from 11 units up.
        camera_.SetRotation(glm::angleAxis(glm::radians(15.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
        camera_.fieldOfView = 50.0f; // the run's view once its overlays are placed
        camera_.farClip = 1000.0f;
        camera_.clearFlags = RenderCamera::ClearFlags::Skybox;
        camera_.backgroundColor = {1.0f, 0.0f, 1.0f, 1.0f}; // never visible: the sky covers it

        sky_ = std::make_unique<Material>(Material::Shader::Skybox);
        auto side = SkyGradient();
        for (int face = 0; face < 4; ++face) sky_->SetTexture(Material::kSkyboxSlots[face], side);
        sky_->SetTexture("_UpTex", Texture::Solid(kSkyHigh));
        sky_->SetTexture("_DownTex", Texture::Solid(kSkyLow));
        // The environment keeps a raw pointer, while sky_ owns the material for the life of the
        // fixture.
        env_.skybox = sky_.get();
        env_.fog = {true, kFogColor, 40.0f, 250.0f};

        road_ = std::make_unique<Mesh>(CurvedRoad(-40.0f, 400.0f, 88), "Road");
        roadMaterial_ = std::make_unique<Material>(Material::Shader::Unlit);
        roadMaterial_->SetMainTexture(RoadTexture());
        items_.push_back({road_.get(), roadMaterial_.get(), glm::mat4(1.0f)});

        sphere_ = std::make_unique<Mesh>(MeshPrimitives::Sphere(1.0f, 32, 24), "Sphere");
        const glm::vec4 palette[4] = {
            {0.95f, 0.15f, 0.2f, 1.0f}, {1.0f, 0.85f, 0.1f, 1.0f}, {0.15f, 0.85f, 0.3f, 1.0f}, {0.15f, 0.4f, 1.0f, 1.0f}};
        // Three balls stand abreast at s = 30, the fourth in the middle lane at s = 45. From the
        // camera, the sight line to the fourth passes the front middle ball at a height of about
        // 3.2, above its top at 2, so both centres stay visible.
        const float lanes[4] = {-3.5f, 0.0f, 3.5f, 0.0f};
        const float along[4] = {30.0f, 30.0f, 30.0f, 45.0f};
        for (int i = 0; i < 4; ++i) {
            auto m = std::make_unique<Material>(Material::Shader::Lit);
            m->SetMainColor(palette[i]);
            ballColors_[i] = palette[i];
            // With radius 1 and the centre 1 above the road, each ball rests on the surface.
            ballCentres_[i] = RoadPoint(along[i]) + RoadRight(along[i]) * lanes[i] + glm::vec3(0.0f, 1.0f, 0.0f);
            items_.push_back({sphere_.get(), m.get(), glm::translate(glm::mat4(1.0f), ballCentres_[i])});
            // The item took m.get() before this move. Moving the unique_ptr hands over ownership
            // without relocating the material, so the item's pointer stays valid even when the
            // vector grows.
            materials_.push_back(std::move(m));
        }

        // White unlit markers off the road, near and far, to read the fog off exactly.
        marker_ = std::make_unique<Material>(Material::Shader::Unlit);
        for (float z : {30.0f, 200.0f}) {
            const glm::vec3 c(-9.0f, 2.0f, z);
            markerCentres_.push_back(c);
            items_.push_back({sphere_.get(), marker_.get(),
                              glm::translate(glm::mat4(1.0f), c) * glm::scale(glm::mat4(1.0f), glm::vec3(1.5f))});
        }

        ParticleSimulation::Settings burst;
        burst.duration = 1.0f;
        burst.bursts = {{0.0f, 80}};
        burst.startSpeedMin = 3.0f;
        burst.startSpeedMax = 8.0f;
        // Equal minimum and maximum give the particles one lifetime, and likewise one size below.
        // Simulating 0.3 of a lifetime of 1.0 leaves the burst alive and only partly faded when it
        // is drawn.
        burst.startLifetimeMin = burst.startLifetimeMax = 1.0f;
        burst.startSizeMin = burst.startSizeMax = 2.0f;
        burst.startColor = {1.0f, 0.9f, 0.4f, 1.0f};
        burst.colorOverLifetime = Gradient::Between({1, 1, 1, 0.9f}, {1, 1, 1, 0.0f});
        particles_ = std::make_unique<ParticleSimulation>(burst, 7);
        burstCentre_ = RoadPoint(70.0f) + glm::vec3(0.0f, 4.0f, 0.0f);
        const glm::mat4 emitter = glm::translate(glm::mat4(1.0f), burstCentre_);
        // The burst is started and advanced once here, with fixed settings, so each Draw(true)
        // shows the same moment of it.
        particles_->Play();
        particles_->Simulate(0.3f, emitter);
        particleMaterial_ = std::make_unique<Material>(Material::Shader::Particles);
        particleMaterial_->blend = Material::Blend::Additive;
        particleMaterial_->cull = Material::Cull::Off;
        particleMaterial_->SetMainTexture(SoftDot());
    }

    static std::shared_ptr<Texture> SoftDot() {
        const int n = 16;
        std::vector<std::uint8_t> px;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const float d = glm::length(glm::vec2(x + 0.5f - n / 2.0f, y + 0.5f - n / 2.0f)) / (n / 2.0f);
                // Alpha falls from the middle to zero at the inscribed circle. Corner texels have
                // d of about 1.33, and without the clamp their negative alpha of -0.33 would wrap
                // to 173 in Rgba and leave bright corners.
                const auto c = Rgba({1.0f, 1.0f, 1.0f, std::clamp(1.0f - d, 0.0f, 1.0f)});
                px.insert(px.end(), c.begin(), c.end());
            }
        return std::make_shared<Texture>(n, n, std::move(px));
    }

    // Works on a copy of items_, so the particle item does not pile up over repeated calls and a
    // later Draw(false) is free of it. The particle mesh is rebuilt for the current camera and
    // remains owned by the simulation. EndFrame is left to the caller.
    void Draw(bool withParticles) {
        std::vector<DrawItem> items = items_;
        if (withParticles) items.push_back({&particles_->UpdateMesh(camera_), particleMaterial_.get(), glm::mat4(1.0f)});
        renderer_->BeginFrame(width_, height_);
        renderer_->Render(camera_, env_, items);
    }

    glm::vec3 Screen(const glm::vec3& world) const { return camera_.WorldToScreenPoint(world, width_, height_); }
    // The blue ball also passes this check, so samples meant to hit the road must keep clear of
    // it.
    static bool IsSky(const glm::vec4& c) { return c.b - c.r > 0.2f; }

    RenderCamera camera_;
    RenderEnvironment env_;
    std::unique_ptr<Material> sky_, roadMaterial_, marker_, particleMaterial_;
    std::vector<std::unique_ptr<Material>> materials_;
    std::unique_ptr<Mesh> road_, sphere_;
    std::unique_ptr<ParticleSimulation> particles_;
    std::vector<DrawItem> items_;
    glm::vec4 ballColors_[4];
    glm::vec3 ballCentres_[4];
    std::vector<glm::vec3> markerCentres_;
    glm::vec3 burstCentre_{0.0f};
};

TEST_F(RoadSceneTest, RoadLiesAlongItsCurveAndNothingElse) {
    Draw(false);
    // Across the road at several distances: inside the edges is road, a little beyond them is sky.
    for (float s : {15.0f, 60.0f, 150.0f}) {
        // The road's half width is 5.75, so offsets up to 4 must land on it and offsets of 8 must
        // miss it. The gap between leaves room for edge pixels and the white lines.
        for (float lateral : {-4.0f, -1.5f, 2.0f, 4.0f}) {
            const glm::vec4 c = PixelAt(Screen(RoadPoint(s) + RoadRight(s) * lateral));
            EXPECT_FALSE(IsSky(c)) << "road missing at s=" << s << " lateral=" << lateral;
        }
        for (float lateral : {-8.0f, 8.0f}) {
            const glm::vec4 c = PixelAt(Screen(RoadPoint(s) + RoadRight(s) * lateral));
            EXPECT_TRUE(IsSky(c)) << "road spills out at s=" << s << " lateral=" << lateral;
        }
    }
    // Near the camera the asphalt shows almost unfogged.
    const glm::vec3 near = RoadPoint(15.0f) + RoadRight(15.0f) * -2.0f;
    // The sample is about 39.7 units from the camera, just short of the 40 given to the fog. In
    // the mix below, visibility 1 means pure asphalt and 0 pure fog.
    const float visibility = env_.fog.Visibility(glm::distance(near, camera_.Position()));
    ExpectNear(PixelAt(Screen(near)), glm::mix(kFogColor, kAsphalt, visibility), 0.04f, "near asphalt");
    // 150 units on, the road has bent right: where a straight road would run there is only sky.
    EXPECT_TRUE(IsSky(PixelAt(Screen(glm::vec3(0.0f, 0.0f, 150.0f)))));
}

TEST_F(RoadSceneTest, FogBlendsTowardsItsColourWithDistance) {
    Draw(false);
    std::vector<float> fogShare;
    for (const glm::vec3& centre : markerCentres_) {
        // The pixel at the marker's centre shows the front of the sphere, which is 1.5, its scaled
        // radius, nearer than the centre. That gives distances of about 53 and 222 units for the
        // two markers.
        const float distance = glm::distance(centre, camera_.Position()) - 1.5f;
        const float visibility = env_.fog.Visibility(distance);
        const glm::vec4 expected = glm::mix(kFogColor, glm::vec4(1.0f), visibility);
        ExpectNear(PixelAt(Screen(centre)), expected, 0.03f, "white marker");
        fogShare.push_back(1.0f - visibility);
    }
    ASSERT_EQ(fogShare.size(), 2u);
    // These bounds check the scene rather than the renderer: unless one marker is nearly clear and
    // the other mostly fogged, the colour comparisons above would prove little.
    EXPECT_LT(fogShare[0], 0.1f);
    EXPECT_GT(fogShare[1], 0.6f);
}

TEST_F(RoadSceneTest, EachBallShowsItsColour) {
    Draw(false);
    for (int i = 0; i < 4; ++i) {
        const glm::vec4 c = AreaAt(Screen(ballCentres_[i]), 1);
        // Only channel pairs more than 0.5 apart are compared. For the yellow ball (1, 0.85, 0.1)
        // that means red over blue and green over blue; red and green are too close to be ranked.
        const glm::vec4 want = ballColors_[i];
        // Lighting scales the colour; which channels lead must survive it.
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b)
                if (want[a] - want[b] > 0.5f) {
                    EXPECT_GT(c[a] - c[b], 0.25f) << "ball " << i << " channels " << a << ">" << b;
                }
    }
}

TEST_F(RoadSceneTest, SkyFillsTheBackgroundUnfogged) {
    Draw(false);
    // The top-left corner looks through the sky's front face; its colour is the gradient at that height.
    const glm::mat4 inverse = glm::inverse(camera_.ViewProjection(static_cast<float>(width_) / height_));
    // The 1.5 offsets are the centre of pixel (1, height - 2), the one read below. Unprojecting
    // that point on the far plane and dividing by w gives a world position, and subtracting the
    // camera position gives the view ray.
    const glm::vec2 ndc(2.0f * (1.5f / width_) - 1.0f, 2.0f * ((height_ - 1.5f) / height_) - 1.0f);
    glm::vec4 far = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    const glm::vec3 dir = glm::normalize(glm::vec3(far) / far.w - camera_.Position());
    // The v formula holds only where the ray leaves through the +z face, which requires z to be
    // the largest component.
    ASSERT_GT(dir.z, std::abs(dir.x));
    ASSERT_GT(dir.z, std::abs(dir.y));
    // Projects the ray onto the front face: dir.y / dir.z of -1, 0 and 1 map to v of 0, 0.5 and 1.
    // At this corner v is about 0.59. No fog enters the expected colour, so a fogged sky would
    // fail.
    const float v = 0.5f + 0.5f * dir.y / dir.z;
    const glm::vec4 expected = glm::mix(kSkyLow, kSkyHigh, std::clamp((v * 32.0f - 0.5f) / 31.0f, 0.0f, 1.0f));
    ExpectNear(PixelAt({1.0f, static_cast<float>(height_ - 2), 0.0f}), expected, 0.03f, "sky corner");
}

TEST_F(RoadSceneTest, ParticleBurstBrightensWhereItIs) {
    Draw(false);
    const glm::vec3 at = Screen(burstCentre_);
    const glm::vec4 before = AreaAt(at, 6);
    // A patch 30 units to the left serves as a control. It must stay the same when the particles
    // are drawn, which shows that the brightening is local and not a change to the whole frame.
    const glm::vec4 aside = AreaAt(Screen(burstCentre_ + glm::vec3(-30.0f, 0.0f, 0.0f)), 6);
    Draw(true);
    const glm::vec4 after = AreaAt(at, 6);
    EXPECT_GT(after.r + after.g + after.b, before.r + before.g + before.b + 0.3f);
    ExpectNear(AreaAt(Screen(burstCentre_ + glm::vec3(-30.0f, 0.0f, 0.0f)), 6), aside, 0.01f, "far from the burst");
    ASSERT_FALSE(particles_->Particles().empty());
}

TEST_F(RoadSceneTest, CaptureWritesTheFrameForAPersonToSee) {
    Draw(true);
    const std::filesystem::path file = OutputDir() / "render_road_scene.png";
    // Removes a picture left by an earlier run, so a successful load proves that this run wrote
    // it. A file that does not exist is not an error here.
    std::filesystem::remove(file);
    // The reference is read before EndFrame, which carries out the requested capture. The byte
    // comparison below also needs Load to return rows in the same order as ReadPixels.
    std::vector<std::uint8_t> pixels = renderer_->ReadPixels(0, 0, width_, height_);
    renderer_->RequestCapture(file);
    renderer_->EndFrame();
    ImageFile::Image image;
    std::string error;
    ASSERT_TRUE(ImageFile::Load(file, true, image, error)) << error;
    EXPECT_EQ(image.width, width_);
    EXPECT_EQ(image.height, height_);
    // The picture is the screen as seen: every pixel opaque, whatever alpha the surfaces left.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    EXPECT_EQ(image.rgba, pixels);
    EXPECT_FALSE(renderer_->HasPendingCapture());
}

// A plain camera looking down +z at quads 10 units away, for the drawing rules themselves.
class DrawRulesTest : public GlesRendererTest {
protected:
    void SetUp() override {
        GlesRendererTest::SetUp();
        if (IsSkipped()) return;
        camera_.clearFlags = RenderCamera::ClearFlags::SolidColor;
        camera_.backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
        camera_.fieldOfView = 60.0f;
        quad_ = std::make_unique<Mesh>(MeshPrimitives::Quad(4.0f, 4.0f), "Quad");
    }
    // Reads the pixel just right of and above the exact middle of the target, where the quads
    // placed by At are centred.
    glm::vec4 Centre() { return Average(renderer_->ReadPixels(width_ / 2, height_ / 2, 1, 1)); }
    void Draw(std::vector<DrawItem> items) {
        renderer_->BeginFrame(width_, height_);
        renderer_->Render(camera_, env_, items);
    }
    // The rotation applies first, then the translation, so the quad turns about its own centre and
    // stays in the middle of the view.
    static glm::mat4 At(float z, float yawDegrees = 0.0f) {
        return glm::rotate(glm::translate(glm::mat4(1.0f), {0.0f, 0.0f, z}), glm::radians(yawDegrees),
                           glm::vec3(0.0f, 1.0f, 0.0f));
    }

    RenderCamera camera_;
    RenderEnvironment env_;
    std::unique_ptr<Mesh> quad_;
};

TEST_F(DrawRulesTest, TransparentSurfacesBlendBackToFrontWhateverTheSubmissionOrder) {
    Material nearRed(Material::Shader::Unlit), farBlue(Material::Shader::Unlit);
    nearRed.transparent = farBlue.transparent = true;
    nearRed.SetMainColor({1.0f, 0.0f, 0.0f, 0.5f});
    farBlue.SetMainColor({0.0f, 0.0f, 1.0f, 0.5f});
    // Blending in the wrong order, red first and blue over it, would give (0.25, 0, 0.5), so the
    // expected colour tells the two orders apart.
    const DrawItem nearItem{quad_.get(), &nearRed, At(8.0f)}, farItem{quad_.get(), &farBlue, At(12.0f)};
    // Far blue over black gives (0, 0, .5); near red over that gives (.5, 0, .25).
    const glm::vec4 expected{0.5f, 0.0f, 0.25f, 1.0f};
    for (const auto& order : {std::vector<DrawItem>{nearItem, farItem}, std::vector<DrawItem>{farItem, nearItem}}) {
        Draw(order);
        ExpectNear(Centre(), expected, 0.01f, "blended centre");
    }
}

TEST_F(DrawRulesTest, OpaqueSurfacesHideWhatIsBehindInEitherOrder) {
    Material green(Material::Shader::Unlit), red(Material::Shader::Unlit);
    green.SetMainColor({0.0f, 1.0f, 0.0f, 1.0f});
    red.SetMainColor({1.0f, 0.0f, 0.0f, 1.0f});
    const DrawItem nearItem{quad_.get(), &green, At(8.0f)}, farItem{quad_.get(), &red, At(12.0f)};
    // When the near quad comes first, the depth test has to reject the red one drawn later; the
    // other order would pass even without it.
    for (const auto& order : {std::vector<DrawItem>{nearItem, farItem}, std::vector<DrawItem>{farItem, nearItem}}) {
        Draw(order);
        ExpectNear(Centre(), {0.0f, 1.0f, 0.0f, 1.0f}, 0.01f, "front quad");
    }
}

TEST_F(DrawRulesTest, BackFacesAreCulledUnlessCullingIsOff) {
    struct Case {
        float yaw;
        float mirror; // x scale; -1 mirrors the quad, which turns its front round with it
        Material::Cull cull;
        bool visible;
    };
    const Case cases[] = {{0.0f, 1.0f, Material::Cull::Back, true},    {180.0f, 1.0f, Material::Cull::Back, false},
                          {180.0f, 1.0f, Material::Cull::Off, true},   {0.0f, 1.0f, Material::Cull::Front, false},
                          {180.0f, 1.0f, Material::Cull::Front, true}, {0.0f, -1.0f, Material::Cull::Back, true},
                          {180.0f, -1.0f, Material::Cull::Back, false}};
    for (const Case& c : cases) {
        Material white(Material::Shader::Unlit);
        white.cull = c.cull;
        // The mirror acts in the quad's own space before the yaw. A scale of -1 reverses the
        // winding on screen, yet the expected results match the unmirrored quad, so the renderer
        // has to allow for the matrix's handedness when culling.
        const glm::mat4 world = At(10.0f, c.yaw) * glm::scale(glm::mat4(1.0f), {c.mirror, 1.0f, 1.0f});
        Draw({{quad_.get(), &white, world}});
        EXPECT_EQ(Centre().g > 0.5f, c.visible)
            << "yaw " << c.yaw << " mirror " << c.mirror << " cull " << static_cast<int>(c.cull);
    }
}

TEST_F(DrawRulesTest, TextureOffsetAndScaleMoveTheImage) {
    // Bottom half red, top half green: v below 0.5 is red.
    std::vector<std::uint8_t> px;
    for (int y = 0; y < 2; ++y) {
        const auto c = Rgba(y == 0 ? glm::vec4(1, 0, 0, 1) : glm::vec4(0, 1, 0, 1));
        px.insert(px.end(), c.begin(), c.end());
    }
    auto texture = std::make_shared<Texture>(1, 2, std::move(px));
    // Point filtering keeps the two texels pure; blended colours near the boundary would miss the
    // 0.01 tolerance.
    texture->filter = Texture::Filter::Point;
    struct Case {
        glm::vec2 offset, scale;
        glm::vec4 centre; // the quad's centre has uv (0.5, 0.5) before offset and scale
    };
    // The sampled pixel has v of about 0.52. The offsets make it 0.77, 0.27 and 1.27, the last
    // wrapping to 0.27, and the scale of 0.5 makes it 0.26. No case combines offset with scale, so
    // their order is not pinned here.
    const Case cases[] = {{{0.0f, 0.0f}, {1.0f, 1.0f}, {0, 1, 0, 1}},
                          {{0.0f, 0.25f}, {1.0f, 1.0f}, {0, 1, 0, 1}},
                          {{0.0f, -0.25f}, {1.0f, 1.0f}, {1, 0, 0, 1}},
                          {{0.0f, 0.75f}, {1.0f, 1.0f}, {1, 0, 0, 1}}, // wraps round
                          {{0.0f, 0.0f}, {1.0f, 0.5f}, {1, 0, 0, 1}}};
    // Sample a little above centre so the 0.5 boundary never lands on the pixel itself.
    for (const Case& c : cases) {
        Material m(Material::Shader::Unlit);
        m.SetMainTexture(texture);
        m.mainTextureOffset = c.offset;
        m.mainTextureScale = c.scale;
        Draw({{quad_.get(), &m, At(10.0f)}});
        const glm::vec4 got = Average(renderer_->ReadPixels(width_ / 2, height_ / 2 + 3, 1, 1));
        ExpectNear(got, c.centre, 0.01f, "offset case");
    }
}

TEST_F(DrawRulesTest, ChangedMeshAndTextureAreUploadedAgain) {
    Material m(Material::Shader::Unlit);
    auto texture = Texture::Solid({1.0f, 0.0f, 0.0f, 1.0f});
    m.SetMainTexture(texture);
    Draw({{quad_.get(), &m, At(10.0f)}});
    ExpectNear(Centre(), {1, 0, 0, 1}, 0.01f, "first upload");
    // The same texture and mesh objects are changed in place, so the renderer cannot detect the
    // change by pointer and must notice the new contents.
    texture->SetPixels(1, 1, Rgba({0.0f, 0.0f, 1.0f, 1.0f}));
    quad_->SetData(MeshPrimitives::Quad(0.5f, 0.5f));
    Draw({{quad_.get(), &m, At(10.0f)}});
    ExpectNear(Centre(), {0, 0, 1, 1}, 0.01f, "new texture");
    // At 10 units away, 40 pixels right of centre is inside the first quad, which reaches about 83
    // pixels, but outside the new one, which reaches about 10.
    const glm::vec4 off = Average(renderer_->ReadPixels(width_ / 2 + 40, height_ / 2, 1, 1));
    ExpectNear(off, {0, 0, 0, 1}, 0.01f, "smaller quad");
}

TEST_F(DrawRulesTest, ATextureThatLetGoOfItsPixelsDrawsFromItsUploadedCopy) {
    Material m(Material::Shader::Unlit);
    auto texture = Texture::Solid({1.0f, 0.0f, 0.0f, 1.0f}, 4, 4);
    m.SetMainTexture(texture);
    Draw({{quad_.get(), &m, At(10.0f)}});
    texture->ReleasePixels();
    ASSERT_FALSE(texture->HasPixels());
    Draw({{quad_.get(), &m, At(10.0f)}});
    ExpectNear(Centre(), {1, 0, 0, 1}, 0.01f, "the copy the renderer was given");
    // Another renderer was never given it: plain white until new pixels come.
    renderer_ = Renderer::CreateGles();
    Draw({{quad_.get(), &m, At(10.0f)}});
    ExpectNear(Centre(), {1, 1, 1, 1}, 0.01f, "a renderer without a copy");
    texture->SetPixels(1, 1, Rgba({0.0f, 0.0f, 1.0f, 1.0f}));
    Draw({{quad_.get(), &m, At(10.0f)}});
    ExpectNear(Centre(), {0, 0, 1, 1}, 0.01f, "new pixels");
}

TEST_F(DrawRulesTest, AClipRectangleKeepsDrawingInsideIt) {
    Material white(Material::Shader::Unlit);
    DrawItem item{quad_.get(), &white, At(2.0f)}; // fills the view
    item.clipped = true;
    item.clipRect = {10, 20, 30, 40};
    Draw({item});
    ExpectNear(Average(renderer_->ReadPixels(15, 25, 1, 1)), {1, 1, 1, 1}, 0.01f, "inside");
    // This probe leaves the rectangle in x alone and the next in y alone, so each direction is
    // checked separately.
    ExpectNear(Average(renderer_->ReadPixels(45, 25, 1, 1)), {0, 0, 0, 1}, 0.01f, "right of it");
    ExpectNear(Average(renderer_->ReadPixels(15, 65, 1, 1)), {0, 0, 0, 1}, 0.01f, "above it");
    // The next unclipped item is not held to the last one's rectangle.
    item.clipped = false;
    // The same renderer draws again, so clipping state left over from the previous frame would
    // show up here as a black pixel at (100, 200).
    Draw({item});
    ExpectNear(Average(renderer_->ReadPixels(100, 200, 1, 1)), {1, 1, 1, 1}, 0.01f, "unclipped");
}

TEST_F(DrawRulesTest, SkyFacesShowTheirTexturesUpright) {
    // Blue with a red corner at the top right (high u, high v) of every face.
    std::vector<std::uint8_t> px;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const auto c = Rgba(x >= 6 && y >= 6 ? glm::vec4(1, 0, 0, 1) : glm::vec4(0, 0, 1, 1));
            px.insert(px.end(), c.begin(), c.end());
        }
    auto marked = std::make_shared<Texture>(8, 8, std::move(px));
    marked->filter = Texture::Filter::Point;
    marked->wrap = Texture::Wrap::Clamp;
    Material sky(Material::Shader::Skybox);
    for (const char* slot : Material::kSkyboxSlots) sky.SetTexture(slot, marked);
    // The environment points at a local material, so drawing with env_ has to stay within this
    // test body.
    env_.skybox = &sky;
    // Looking squarely at each face, with the up that face is drawn for.
    const glm::vec3 looks[6][2] = {{{0, 0, 1}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 1, 0}},
                                   {{1, 0, 0}, {0, 1, 0}},  {{0, 1, 0}, {0, 0, -1}}, {{0, -1, 0}, {0, 0, 1}}};
    const int side = std::min(width_, height_);
    // A square viewport with a 90 degree field of view makes one cube face fill it exactly.
    // Anchored at the bottom left, it lets pixel positions serve directly as face positions.
    camera_.viewportRect = {0.0f, 0.0f, static_cast<float>(side) / width_, static_cast<float>(side) / height_};
    camera_.fieldOfView = 90.0f;
    camera_.clearFlags = RenderCamera::ClearFlags::Skybox;
    for (int face = 0; face < 6; ++face) {
        camera_.SetPosition(glm::vec3(0.0f));
        camera_.LookAt(looks[face][0], looks[face][1]);
        Draw({});
        // For a side of 270 these are 253 and 16, well inside the corner texels. Red must appear
        // only at the top right: a face mirrored in u would show it at (lo, hi), one flipped in v
        // at (hi, lo).
        const int hi = side * 15 / 16, lo = side / 16;
        ExpectNear(Average(renderer_->ReadPixels(hi, hi, 1, 1)), {1, 0, 0, 1}, 0.01f, Material::kSkyboxSlots[face]);
        ExpectNear(Average(renderer_->ReadPixels(lo, hi, 1, 1)), {0, 0, 1, 1}, 0.01f, Material::kSkyboxSlots[face]);
        ExpectNear(Average(renderer_->ReadPixels(hi, lo, 1, 1)), {0, 0, 1, 1}, 0.01f, Material::kSkyboxSlots[face]);
    }
}

TEST_F(DrawRulesTest, OrthographicCameraMapsUnitsToPixelsForTheInterface) {
    // Half the view height in units = half the target height in pixels: one unit per pixel, origin centred.
    camera_.orthographic = true;
    camera_.orthographicSize = height_ / 2.0f;
    camera_.nearClip = -10.0f;
    camera_.farClip = 10.0f;
    auto square = std::make_shared<Mesh>(MeshPrimitives::Quad(20.0f, 20.0f));
    Material red(Material::Shader::Unlit), green(Material::Shader::Unlit);
    red.SetMainColor({1, 0, 0, 1});
    green.SetMainColor({0, 1, 0, 0.5f});
    red.transparent = green.transparent = true;
    // Equal depth: the later sibling (higher order) draws over the earlier, whatever the list order.
    DrawItem bottom{square.get(), &red, glm::translate(glm::mat4(1.0f), {-50.0f, 100.0f, 0.0f})};
    // Relative to the view's centre, red spans x from -60 to -40 and green from -55 to -35. The
    // probes at -58, -50 and -62 therefore hit red alone, the overlap and the empty background.
    DrawItem top{square.get(), &green, glm::translate(glm::mat4(1.0f), {-45.0f, 100.0f, 0.0f})};
    top.order = 1;
    Draw({top, bottom});
    const int cx = width_ / 2 - 50, cy = height_ / 2 + 100;
    ExpectNear(Average(renderer_->ReadPixels(cx - 8, cy, 1, 1)), {1, 0, 0, 1}, 0.01f, "red alone");
    ExpectNear(Average(renderer_->ReadPixels(cx, cy, 1, 1)), {0.5f, 0.5f, 0, 1}, 0.01f, "green over red");
    ExpectNear(Average(renderer_->ReadPixels(cx - 12, cy, 1, 1)), {0, 0, 0, 1}, 0.01f, "left of both");
}

TEST_F(DrawRulesTest, CamerasDrawInTheirViewportsOverEachOther) {
    Material green(Material::Shader::Unlit);
    green.SetMainColor({0, 1, 0, 1});
    RenderCamera overlay = camera_;
    overlay.viewportRect = {0.5f, 0.0f, 0.5f, 1.0f};
    overlay.clearFlags = RenderCamera::ClearFlags::SolidColor;
    overlay.backgroundColor = {0.0f, 0.0f, 1.0f, 1.0f};
    const std::vector<DrawItem> none;
    // The Draw helper starts a new frame for each Render, so this test makes the calls itself to
    // put two cameras into one frame. The overlay's clear must stay within its right half, or the
    // left probe would turn blue.
    renderer_->BeginFrame(width_, height_);
    renderer_->Render(camera_, env_, none);
    renderer_->Render(overlay, env_, none);
    ExpectNear(Average(renderer_->ReadPixels(5, 5, 1, 1)), {0, 0, 0, 1}, 0.01f, "left half");
    ExpectNear(Average(renderer_->ReadPixels(width_ - 5, 5, 1, 1)), {0, 0, 1, 1}, 0.01f, "right half");
    EXPECT_EQ(renderer_->Stats().cameras, 2);
}

} // namespace

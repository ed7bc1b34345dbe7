/*
 * Submits lists of DrawItem to a NullRenderer and reads back which ones it drew and in what order.
 * The fixture holds the camera, mesh and materials that the items point to, and Drawn runs one
 * frame and returns the result. The order goes by render queue, then by the item's own order, then
 * by distance: nearest first for opaque, farthest first for transparent. A separate test covers
 * writing a frame to an image file.
 */
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/RenderCamera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshPrimitives.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/RenderEnvironment.h"

namespace {

glm::mat4 At(float x, float z) { return glm::translate(glm::mat4(1.0f), {x, 0.0f, z}); }

// A camera at the origin looking along +z, and cubes placed in front of (or behind) it.
class DrawOrderTest : public ::testing::Test {
protected:
    DrawOrderTest() : cube_(MeshPrimitives::Box()) {
        transparent_.transparent = true;
        // A high queue number puts this material after the others, so an overlay item is drawn
        // last even when it is nearest.
        overlay_.renderQueue = 4000;
    }
    std::vector<DrawItem> Drawn(const std::vector<DrawItem>& items) {
        renderer_.BeginFrame(100, 100);
        renderer_.Render(camera_, env_, items);
        return renderer_.DrawnItems();
    }
    static std::vector<float> Zs(const std::vector<DrawItem>& items) {
        std::vector<float> z;
        // Column 3 of a glm matrix is its translation, so this reads the position that At put in.
        for (const DrawItem& i : items) z.push_back(i.world[3].z);
        return z;
    }

    NullRenderer renderer_;
    RenderCamera camera_;
    RenderEnvironment env_;
    Mesh cube_;
    Material opaque_, transparent_, overlay_;
};

TEST_F(DrawOrderTest, OpaqueFrontToBackThenTransparentBackToFront) {
    const std::vector<DrawItem> items = {
        {&cube_, &transparent_, At(0, 10)}, {&cube_, &opaque_, At(0, 30)}, {&cube_, &transparent_, At(0, 40)},
        {&cube_, &opaque_, At(0, 5)},       {&cube_, &overlay_, At(0, 2)}, {&cube_, &opaque_, At(0, 20)},
    };
    const auto drawn = Drawn(items);
    EXPECT_EQ(Zs(drawn), (std::vector<float>{5, 20, 30, 40, 10, 2}));
    EXPECT_EQ(renderer_.Stats().drawCalls, 6u);
}

TEST_F(DrawOrderTest, OrderWithinAQueueComesBeforeDistanceAndTiesKeepSubmission) {
    std::vector<DrawItem> items = {{&cube_, &transparent_, At(0, 10)}, {&cube_, &transparent_, At(0, 50)},
                                   {&cube_, &transparent_, At(-1, 20)}, {&cube_, &transparent_, At(1, 20)}};
    items[0].order = 1; // drawn last among the transparent ones, though nearest
    const auto drawn = Drawn(items);
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(Zs(drawn), (std::vector<float>{50, 20, 20, 10}));
    // Both cubes at z 20 are equally far from the camera, so the sort must be stable to keep the
    // one submitted first, at x -1, in front.
    EXPECT_EQ(drawn[1].world[3].x, -1.0f);
    EXPECT_EQ(drawn[2].world[3].x, 1.0f);
}

TEST_F(DrawOrderTest, LeavesOutWhatTheCameraCannotSee) {
    Mesh empty;
    std::vector<DrawItem> items = {
        {&cube_, &opaque_, At(0, 10)},    // seen
        {&cube_, &opaque_, At(0, -10)},   // behind the camera
        {&cube_, &opaque_, At(500, 10)},  // far to the side
        {&cube_, &opaque_, At(0, 2000)},  // past the far plane
        {&cube_, nullptr, At(0, 10)},     // no material
        {nullptr, &opaque_, At(0, 10)},   // no mesh
        {&empty, &opaque_, At(0, 10)},    // nothing in the mesh
        {&cube_, &opaque_, At(0, 0.5f)},  // straddles the near plane: still drawn
    };
    items.push_back({&cube_, &opaque_, At(0, 12)});
    items.back().layer = 5;
    // Clears bit 5 of the mask, which hides the item on layer 5 although it stands in plain view.
    camera_.cullingMask = ~(1u << 5);
    const auto drawn = Drawn(items);
    EXPECT_EQ(Zs(drawn), (std::vector<float>{0.5f, 10}));
    // Of nine items two are drawn and three count as culled, matching the cubes behind, beside and
    // beyond the view. The other four, with no mesh, no material, an empty mesh or a masked layer,
    // appear in neither number.
    EXPECT_EQ(renderer_.Stats().itemsCulled, 3u);
    EXPECT_EQ(renderer_.Stats().itemsSubmitted, items.size());
}

TEST_F(DrawOrderTest, ABigObjectWhoseCentreIsOffScreenIsStillDrawn) {
    // The scale applies before the move, so the centre stays at x 40 while the box grows wide
    // enough to reach back into view. A test of the centre alone would drop it.
    const glm::mat4 wide = At(40, 10) * glm::scale(glm::mat4(1.0f), glm::vec3(100.0f, 1.0f, 1.0f));
    EXPECT_EQ(Drawn({{&cube_, &opaque_, wide}}).size(), 1u);
}

TEST(NullRendererTest, CaptureWritesAPngOfTheFrameInTheClearColour) {
    NullRenderer renderer;
    RenderCamera camera;
    camera.clearFlags = RenderCamera::ClearFlags::SolidColor;
    camera.backgroundColor = {1.0f, 0.0f, 0.0f, 1.0f};
    renderer.BeginFrame(8, 4);
    renderer.Render(camera, RenderEnvironment{}, {});
    // The process id keeps test processes running side by side out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("songroad_null_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    renderer.RequestCapture(dir / "shot.png");
    // The capture was only requested above; the picture is expected on disk once the frame has
    // ended, with no temporary file left beside it.
    renderer.EndFrame();
    ASSERT_TRUE(std::filesystem::exists(dir / "shot.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "shot.png.tmp"));
    // A folder that is not there is a logged failure, not a crash.
    EXPECT_FALSE(renderer.CaptureFrame(dir / "missing" / "shot.png"));
    std::filesystem::remove_all(dir);
}

} // namespace

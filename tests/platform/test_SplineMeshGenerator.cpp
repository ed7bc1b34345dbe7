/*
 * Builds road meshes along splines and checks their counts, shape, winding, texture coordinates
 * and refusals. A generator is given a spline, a shape and a section, either as distances or as
 * control point indices; Refresh then builds the mesh or returns false and leaves it empty. The
 * mesh is a row of rings across the road, joined by triangles. LastV of one section feeds
 * SetVOffset of the next, which is how separately built sections carry the texture on. Tests that
 * expect errors hold an ErrorLog for as long as they run.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "SplineTestRoads.h"
#include "platform/engine/Debug.h"
#include "platform/spline/Spline.h"
#include "platform/spline/SplineMeshGenerator.h"

namespace {

using spline_test::AddStraightRoad;
using spline_test::AddWindingRoad;

// Collects error lines while it lives, so a test can tell a refused build from a silent one.
class ErrorLog {
public:
    // Echo is turned off because the errors here are expected and would clutter the test output.
    ErrorLog() {
        Debug::SetEchoToStderr(false);
        Debug::SetListener(&ErrorLog::Collect, this);
    }
    // The listener holds a pointer to this object, so it must be removed before errors_ goes away.
    // It is set to null, not to an earlier listener, so two logs must not be alive at once.
    ~ErrorLog() {
        Debug::SetListener(nullptr, nullptr);
        Debug::SetEchoToStderr(true);
    }
    const std::vector<std::string>& Errors() const { return errors_; }

private:
    // A static function has no object of its own; user carries back the this pointer given to
    // SetListener.
    static void Collect(Debug::Level level, std::string_view message, void* user) {
        if (level == Debug::Level::Error) static_cast<ErrorLog*>(user)->errors_.emplace_back(message);
    }
    std::vector<std::string> errors_;
};

// A straight road 40 units long along z: cached every 4 units, so rings at 0, 4, ..., 40.
class StraightRoadMesh : public testing::Test {
protected:
    void SetUp() override {
        AddStraightRoad(spline, {0.0f, 40.0f});
        generator.SetSpline(&spline);
        generator.SetShape(11.5f, 0.01f);
    }
    Spline spline;
    SplineMeshGenerator generator;
};

// One section to build: the distances asked for, which may run past the road, the slab height, and
// the number of rings expected, both ends included.
struct CountCase {
    const char* name;
    float from, to, height;
    int rings;
};

class StraightRoadCounts : public StraightRoadMesh, public testing::WithParamInterface<CountCase> {};

TEST_P(StraightRoadCounts, RingsVerticesAndTriangles) {
    const CountCase& c = GetParam();
    generator.SetShape(11.5f, c.height);
    generator.SetDistanceRange(c.from, c.to);
    ASSERT_TRUE(generator.Refresh());
    // A slab has four faces and a flat road one. Faces share no vertices, so each ring holds two
    // per face: 11 rings of a slab give 11 * 4 * 2 = 88 vertices and 10 * 4 * 2 = 80 triangles.
    const int faces = c.height > 0.0f ? 4 : 1;
    const MeshData& mesh = generator.Mesh();
    EXPECT_EQ(mesh.VertexCount(), std::size_t(c.rings * faces * 2));
    EXPECT_EQ(mesh.TriangleCount(), std::size_t((c.rings - 1) * faces * 2));
    EXPECT_EQ(mesh.normals.size(), mesh.VertexCount());
    EXPECT_EQ(mesh.uvs.size(), mesh.VertexCount());
    for (std::uint32_t index : mesh.indices) EXPECT_LT(index, mesh.VertexCount());
    // The section starts and ends exactly at the clip distances.
    EXPECT_NEAR(mesh.positions.front().z, std::clamp(c.from, 0.0f, 40.0f), 1e-4f);
    // Asking for 99 on a 40-unit road must end the mesh at 40.
    EXPECT_NEAR(mesh.positions.back().z, std::clamp(c.to, 0.0f, 40.0f), 1e-4f);
}

// Rings sit at both clip distances and at the cached samples between them. A clip that falls on a
// sample must not double its ring, and 5 to 7 holds no sample, so just the two ends remain.
// GoogleTest accepts only letters, digits and underscores in the generated names.
INSTANTIATE_TEST_SUITE_P(Sections, StraightRoadCounts,
                         testing::Values(CountCase{"whole_box", 0, 40, 0.01f, 11},
                                         CountCase{"whole_flat", 0, 40, 0.0f, 11},
                                         CountCase{"clipped", 6, 25, 0.01f, 7},    // 6, 8 ... 24, 25
                                         CountCase{"on_samples", 8, 16, 0.01f, 3}, // 8, 12, 16
                                         CountCase{"inside_one_step", 5, 7, 0.0f, 2},
                                         CountCase{"past_the_end", 30, 99, 0.01f, 4}), // 30, 32, 36, 40
                         [](const testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

TEST_F(StraightRoadMesh, WidthHeightAndUVsAlongTheRoad) {
    generator.SetTextureAspect(2.0f); // texture twice as wide as high
    generator.SetVOffset(0.25f);
    generator.SetDistanceRange(6.0f, 25.0f);
    ASSERT_TRUE(generator.Refresh());
    const MeshData& mesh = generator.Mesh();
    // U covers the 11.5 width once, and the texture is half as high as it is wide, so one tile is
    // 5.75 units long and V grows by 2 / 11.5, about 0.174, per unit.
    const float vPerUnit = 2.0f / 11.5f;
    // The fixture's slab has a height, so a ring is 4 faces * 2 = 8 vertices.
    for (std::size_t ring = 0; ring < mesh.VertexCount() / 8; ++ring) {
        const std::size_t first = ring * 8;
        const float z = mesh.positions[first].z;
        // Top face: left edge then right edge, U 0 to 1, on top of the 0.01 slab.
        EXPECT_NEAR(mesh.positions[first].x, -5.75f, 1e-4f);
        EXPECT_NEAR(mesh.positions[first + 1].x, 5.75f, 1e-4f);
        EXPECT_NEAR(mesh.positions[first].y, 0.005f, 1e-6f);
        EXPECT_NEAR(mesh.positions[first + 4].y, -0.005f, 1e-6f); // bottom face
        EXPECT_EQ(mesh.uvs[first].x, 0.0f);
        EXPECT_EQ(mesh.uvs[first + 1].x, 1.0f);
        for (std::size_t k = 0; k < 8; ++k) {
            EXPECT_NEAR(mesh.positions[first + k].z, z, 1e-4f);
            // V counts from the start of the section, not of the road: at z = 10 it is 0.25 + 4 *
            // 0.174, about 0.95.
            EXPECT_NEAR(mesh.uvs[first + k].y, 0.25f + (z - 6.0f) * vPerUnit, 1e-5f);
        }
    }
    // The section is 25 - 6 = 19 units long, which brings V to about 3.55.
    EXPECT_NEAR(generator.LastV(), 0.25f + 19.0f * vPerUnit, 1e-5f);
    EXPECT_EQ(generator.LastV(), mesh.uvs.back().y);
    EXPECT_FLOAT_EQ(generator.BuiltFrom(), 6.0f);
    EXPECT_FLOAT_EQ(generator.BuiltTo(), 25.0f);
}

TEST(SplineMeshGenerator, FacesPointOutwardWithTheirNormalsOnAWindingRoad) {
    Spline spline;
    AddWindingRoad(spline, 9, 107.14f, 30.0f, 10.0f, 3);
    SplineMeshGenerator generator(&spline);
    generator.SetShape(11.5f, 0.5f);
    ASSERT_TRUE(generator.Refresh());
    const MeshData& mesh = generator.Mesh();
    ASSERT_GT(mesh.TriangleCount(), 0u);
    // Front faces are counter-clockwise seen from outside, as MeshData asks. In our left-handed
    // world that puts cross(p1 - p0, p2 - p0) against the face's normal.
    for (std::size_t t = 0; t < mesh.TriangleCount(); ++t) {
        const std::uint32_t i0 = mesh.indices[3 * t], i1 = mesh.indices[3 * t + 1], i2 = mesh.indices[3 * t + 2];
        const glm::vec3 n = glm::cross(mesh.positions[i1] - mesh.positions[i0], mesh.positions[i2] - mesh.positions[i0]);
        // Must stop here on a triangle without area, because normalizing a zero vector below would
        // divide by zero.
        ASSERT_GT(glm::length(n), 0.0f) << t;
        // The margin below a full -1 leaves room for quads that bend slightly where the road
        // turns.
        EXPECT_LT(glm::dot(glm::normalize(n), mesh.normals[i0]), -0.99f) << t;
    }
    for (const glm::vec3& n : mesh.normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
    // The top face's normal is the road's up, which on this road stays close to the world's up.
    EXPECT_GT(mesh.normals[0].y, 0.9f);
}

TEST(SplineMeshGenerator, SectionsSpanTheirControlPointsAndJoinWithoutASeam) {
    // A road of 9 points built in three sections 0-3, 3-6 and 6-7; the last point stays outside.
    Spline spline;
    AddWindingRoad(spline, 9, 107.14f, 30.0f, 10.0f, 21);
    // Neighbouring sections share a control point, 3 and then 6, so the last ring of one and the
    // first ring of the next must coincide.
    const int ranges[3][2] = {{0, 3}, {3, 6}, {6, 7}};
    float lastV = 0.0f;
    std::vector<MeshData> meshes;
    for (const auto& range : ranges) {
        // A new generator for each section means that nothing but the V offset links it to the one
        // before.
        SplineMeshGenerator generator(&spline);
        generator.SetShape(11.5f, 0.01f);
        generator.SetTextureAspect(1.0f);
        generator.SetRange(range[0], range[1]);
        // Whole tiles can be dropped because the texture repeats: a last V of 3.55 goes on as
        // 0.55. This keeps V from growing along a long road.
        generator.SetVOffset(std::fmod(lastV, 1.0f));
        ASSERT_TRUE(generator.Refresh());
        const MeshData& mesh = generator.Mesh();
        // The centre of the first and last ring's top edge is the control point.
        const glm::vec3 startCentre = 0.5f * (mesh.positions[0] + mesh.positions[1]);
        const std::size_t lastRing = mesh.VertexCount() - 8;
        const glm::vec3 endCentre = 0.5f * (mesh.positions[lastRing] + mesh.positions[lastRing + 1]);
        const glm::vec3 up0 = spline.UpAtDistance(spline.ControlPoint(range[0])->Distance());
        // The top face lies half the 0.01 height above the centre line, so 0.005 along the road's
        // up is taken off before comparing.
        EXPECT_LT(glm::length(startCentre - 0.005f * up0 - spline.ControlPoint(range[0])->Position()), 2e-3f);
        const glm::vec3 up1 = spline.UpAtDistance(spline.ControlPoint(range[1])->Distance());
        EXPECT_LT(glm::length(endCentre - 0.005f * up1 - spline.ControlPoint(range[1])->Position()), 2e-3f);
        if (!meshes.empty()) {
            // Same edge where the sections meet, and V goes on from where it stopped (modulo whole tiles).
            const MeshData& previous = meshes.back();
            for (std::size_t k = 0; k < 8; ++k) {
                EXPECT_LT(glm::length(previous.positions[previous.VertexCount() - 8 + k] - mesh.positions[k]), 1e-3f);
                const float before = previous.uvs[previous.VertexCount() - 8 + k].y;
                const float after = mesh.uvs[k].y;
                EXPECT_NEAR(std::fmod(before, 1.0f), after, 1e-4f);
            }
        }
        EXPECT_GT(generator.LastV(), generator.VOffset());
        lastV = generator.LastV();
        // Stores a copy, since the mesh belongs to a generator that ends with this pass of the
        // loop.
        meshes.push_back(mesh);
    }
}

// One input that Refresh must refuse. The test road has points 0 to 2, so an end index of 3 is
// already outside.
struct RefusalCase {
    const char* name;
    bool hasSpline;
    float width;
    int startCP, endCP;
};

class SplineMeshRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(SplineMeshRefusal, LogsAndLeavesNoMesh) {
    const RefusalCase& c = GetParam();
    Spline spline;
    AddStraightRoad(spline, {0.0f, 10.0f, 20.0f});
    SplineMeshGenerator generator(c.hasSpline ? &spline : nullptr);
    generator.SetShape(11.5f, 0.01f);
    generator.SetRange(0, 2);
    ErrorLog log;
    // Without a first successful build, an empty mesh after the refusal would prove nothing. With
    // no spline there can be no such build, so that case skips it.
    if (c.hasSpline) {
        ASSERT_TRUE(generator.Refresh()) << "a good build first, which the failed one clears";
    }
    generator.SetShape(c.width, 0.01f);
    generator.SetRange(c.startCP, c.endCP);
    EXPECT_FALSE(generator.Refresh());
    EXPECT_EQ(generator.Mesh().VertexCount(), 0u);
    EXPECT_EQ(generator.Mesh().TriangleCount(), 0u);
    EXPECT_FALSE(log.Errors().empty());
}

// Each case breaks one input and keeps the others valid. A section from a point to itself is
// refused just like a reversed one.
INSTANTIATE_TEST_SUITE_P(
    Inputs, SplineMeshRefusal,
    testing::Values(RefusalCase{"no_spline", false, 11.5f, 0, 2}, RefusalCase{"zero_width", true, 0.0f, 0, 2},
                    RefusalCase{"nan_width", true, std::nanf(""), 0, 2}, RefusalCase{"reversed", true, 11.5f, 2, 1},
                    RefusalCase{"same_point", true, 11.5f, 1, 1}, RefusalCase{"past_the_end", true, 11.5f, 1, 3},
                    RefusalCase{"negative", true, 11.5f, -1, 1}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST(SplineMeshGenerator, DegenerateSplinesBuildNothingOrFiniteMeshes) {
    // Here the log only keeps the expected error off stderr; its lines are not checked.
    ErrorLog log;
    Spline empty;
    SplineMeshGenerator generator(&empty);
    generator.SetShape(11.5f, 0.01f);
    generator.SetDistanceRange(0.0f, 10.0f);
    EXPECT_FALSE(generator.Refresh()); // nothing to extrude along
    Spline repeated;
    // Three points at z = 10 make two segments of zero length, where a direction or a ring spacing
    // could turn into a division by zero.
    AddStraightRoad(repeated, {0.0f, 10.0f, 10.0f, 10.0f, 20.0f});
    generator.SetSpline(&repeated);
    generator.SetRange(0, 4);
    ASSERT_TRUE(generator.Refresh());
    // One NaN or infinite coordinate makes the sum non-finite too, so a single check covers all
    // three.
    for (const glm::vec3& p : generator.Mesh().positions) EXPECT_TRUE(std::isfinite(p.x + p.y + p.z));
    for (std::size_t t = 0; t < generator.Mesh().TriangleCount(); ++t) {
        const auto& m = generator.Mesh();
        const glm::vec3 n = glm::cross(m.positions[m.indices[3 * t + 1]] - m.positions[m.indices[3 * t]],
                                       m.positions[m.indices[3 * t + 2]] - m.positions[m.indices[3 * t]]);
        EXPECT_GT(glm::length(n), 0.0f) << "no slivers where the points repeat";
    }
    // Repeated points add no length: 20 units over a width of 11.5 give about 1.74, with the
    // offset and texture aspect left at their defaults.
    EXPECT_NEAR(generator.LastV(), 20.0f / 11.5f, 1e-4f);
}

} // namespace

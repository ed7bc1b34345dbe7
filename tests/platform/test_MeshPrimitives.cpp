/*
 * Checks generated meshes against geometric rules instead of stored vertex lists: unit normals,
 * extents and the direction the triangles face. Shapes builds a fixed list of meshes with their
 * expected sizes, and the parameterised test picks one by index. Sky faces are looked at from
 * inside, so their winding check has the opposite sign. A last test gives Mesh inconsistent arrays
 * to see what it keeps.
 */
#include <string>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/render/Mesh.h"
#include "platform/render/MeshPrimitives.h"

namespace {

struct Shape {
    std::string name;
    MeshData mesh;
    // Largest distance from the origin along each axis. A box of 2 x 4 x 6 gives {1, 2, 3}.
    glm::vec3 halfExtent;
};

class MeshPrimitivesTest : public ::testing::TestWithParam<int> {
protected:
    static std::vector<Shape> Shapes() {
        return {{"sphere", MeshPrimitives::Sphere(2.0f, 12, 8), glm::vec3(2.0f)},
                {"box", MeshPrimitives::Box({2.0f, 4.0f, 6.0f}), {1.0f, 2.0f, 3.0f}},
                {"cylinder", MeshPrimitives::Cylinder(1.0f, 3.0f, 10), {1.0f, 1.5f, 1.0f}},
                {"quad", MeshPrimitives::Quad(2.0f, 3.0f), {1.0f, 1.5f, 0.0f}}};
    }
};

// Front faces are counter-clockwise seen from the front. In these left-handed coordinates that makes
// cross(b - a, c - a) point into the surface, against the vertex normals.
TEST_P(MeshPrimitivesTest, WellFormedAndWoundToFaceOutwards) {
    const Shape shape = Shapes()[static_cast<std::size_t>(GetParam())];
    const MeshData& m = shape.mesh;
    SCOPED_TRACE(shape.name);
    ASSERT_EQ(m.normals.size(), m.positions.size());
    ASSERT_EQ(m.uvs.size(), m.positions.size());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        EXPECT_NEAR(glm::length(m.normals[i]), 1.0f, 1e-4f);
        EXPECT_GE(m.uvs[i].x, 0.0f);
        EXPECT_LE(m.uvs[i].x, 1.0f);
        for (int a = 0; a < 3; ++a) EXPECT_LE(std::abs(m.positions[i][a]), shape.halfExtent[a] + 1e-4f);
    }
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        ASSERT_LT(m.indices[t + 2], m.positions.size());
        const glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                        c = m.positions[m.indices[t + 2]];
        const glm::vec3 cross = glm::cross(b - a, c - a);
        // A triangle without area has no direction, and the sign test below would mean nothing.
        ASSERT_GT(glm::length(cross), 1e-6f) << "degenerate triangle " << t / 3;
        // Summing the three corner normals gives the rough direction of the whole face on curved
        // shapes. The length does not matter because only the sign of the dot product is used.
        const glm::vec3 normal = m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
        EXPECT_LT(glm::dot(cross, normal), 0.0f) << "triangle " << t / 3 << " faces inwards";
    }
    const Mesh mesh(m);
    EXPECT_FALSE(mesh.Empty());
    // No vertex can lie further out than the corner of the bounding box, which for the 2 x 4 x 6
    // box is sqrt(1 + 4 + 9), about 3.74.
    EXPECT_LE(mesh.BoundsRadius(), glm::length(shape.halfExtent) + 1e-4f);
}

// Range leaves out its end, giving 0 to 3. It has to match the number of entries in Shapes.
INSTANTIATE_TEST_SUITE_P(Shapes, MeshPrimitivesTest, ::testing::Range(0, 4));

TEST(MeshPrimitivesSkyTest, FacesSurroundTheCentreFacingIn) {
    // The position in this array is the face number, so it fixes the order: face 2 lies at -x and
    // face 3 at +x.
    const glm::vec3 directions[6] = {{0, 0, 1}, {0, 0, -1}, {-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    for (int face = 0; face < 6; ++face) {
        const MeshData m = MeshPrimitives::SkyboxFace(face);
        // Vertices 0 and 2 are opposite corners, so their midpoint is the middle of the face.
        const glm::vec3 centre = (m.positions[0] + m.positions[2]) * 0.5f;
        EXPECT_EQ(centre, directions[face]) << face;
        // Seen from the centre, counter-clockwise: the cross product points away from the viewer.
        const glm::vec3 cross = glm::cross(m.positions[1] - m.positions[0], m.positions[2] - m.positions[0]);
        EXPECT_GT(glm::dot(cross, directions[face]), 0.0f) << face;
    }
}

TEST(MeshTest, InconsistentArraysAreNotPassedOn) {
    MeshData d = MeshPrimitives::Quad();
    d.colors.resize(2);                 // one colour per vertex or none
    d.indices.push_back(0);             // a partial triangle
    Mesh mesh(d, "bad");
    EXPECT_TRUE(mesh.Data().colors.empty());
    // The quad's six indices plus the stray one make seven; the incomplete last triangle is cut
    // and the rest kept.
    EXPECT_EQ(mesh.Data().indices.size(), 6u);
    EXPECT_EQ(mesh.Data().normals.size(), 4u);

    const std::uint64_t before = mesh.Version();
    MeshData out = MeshPrimitives::Quad();
    out.indices[4] = 99; // would read past the vertex buffer on the GPU
    mesh.SetData(out);
    // A quad has four vertices, so index 99 has no target, and the mesh is emptied rather than
    // partly kept.
    EXPECT_TRUE(mesh.Empty());
    // The version rises for refused data too, so code comparing versions notices that the old
    // contents are gone.
    EXPECT_GT(mesh.Version(), before);
}

} // namespace

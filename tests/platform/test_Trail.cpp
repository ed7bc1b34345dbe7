#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/render/Trail.h"

namespace {

TEST(TrailTest, KeepsPointsForItsTimeAndSkipsTinyMoves) {
    Trail trail;
    trail.time = 0.5f;
    trail.minVertexDistance = 1.0f;
    float now = 0.0f;
    for (int i = 0; i < 30; ++i, now += 0.05f) trail.Update({0.0f, 0.0f, i * 0.5f}, now);
    // Moving half a unit per step with a one-unit spacing: roughly every other position is kept, and only
    // those younger than half a second.
    ASSERT_FALSE(trail.Points().empty());
    EXPECT_LE(trail.Points().size(), 7u);
    EXPECT_GE(trail.Points().size(), 4u);
    for (const auto& p : trail.Points()) EXPECT_LE(now - 0.05f - p.born, 0.5f + 1e-4f);
    EXPECT_FLOAT_EQ(trail.Points().back().position.z, 14.0f);
    // The strip still reaches the object itself.
    const auto& strip = trail.UpdateMesh({0.0f, 10.0f, 0.0f}, now).Data().positions;
    ASSERT_GE(strip.size(), 2u);
    EXPECT_FLOAT_EQ((strip[strip.size() - 1].z + strip[strip.size() - 2].z) * 0.5f, 14.5f);
}

TEST(TrailTest, StripTapersFromHeadToTail) {
    Trail trail;
    trail.time = 1.0f;
    trail.startWidth = 2.0f;
    trail.endWidth = 0.0f;
    trail.minVertexDistance = 0.0f;
    for (int i = 0; i <= 10; ++i) trail.Update({0.0f, 0.0f, static_cast<float>(i)}, i * 0.1f);
    const Mesh& mesh = trail.UpdateMesh({0.0f, 10.0f, 5.0f}, 1.0f);
    const auto& pos = mesh.Data().positions;
    ASSERT_EQ(pos.size(), 2u * trail.Points().size());
    ASSERT_EQ(trail.Points().size(), 11u);
    EXPECT_EQ(mesh.Data().TriangleCount(), 2u * (trail.Points().size() - 1));
    const float head = glm::length(pos[pos.size() - 1] - pos[pos.size() - 2]);
    const float tail = glm::length(pos[1] - pos[0]);
    EXPECT_NEAR(head, 2.0f, 1e-3f);
    EXPECT_LT(tail, 0.3f);
    // Seen from above, the strip lies flat across the direction of travel.
    EXPECT_NEAR(pos[pos.size() - 1].y, pos[pos.size() - 2].y, 1e-3f);
}

TEST(TrailTest, NothingToDrawBeforeItHasMoved) {
    Trail trail;
    trail.Update({1.0f, 2.0f, 3.0f}, 0.0f);
    EXPECT_TRUE(trail.UpdateMesh({0.0f, 0.0f, -5.0f}, 0.0f).Empty());
    trail.emitting = false;
    trail.Update({5.0f, 2.0f, 3.0f}, 2.0f);
    EXPECT_TRUE(trail.Points().empty());
}

} // namespace

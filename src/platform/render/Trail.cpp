/*
 * Keeps the recent path of a moving object as a queue of timed points and turns it into a
 * camera-facing ribbon. Update ages and extends the queue; BuildMesh reads it without changing it,
 * giving two vertices per point and two triangles between neighbours. UpdateMesh hands that result
 * to the trail's own mesh, so it must run again once the points, camera or clock have moved on.
 */
#include "platform/render/Trail.h"

#include <algorithm>
#include <vector>

#include <glm/geometric.hpp>

Trail::Trail() : mesh_(std::make_unique<Mesh>()) {
    mesh_->name = "Trail";
    mesh_->dynamic = true;
}

Trail::Trail(const Trail& other)
    : time(other.time), startWidth(other.startWidth), endWidth(other.endWidth),
      minVertexDistance(other.minVertexDistance), colorGradient(other.colorGradient), emitting(other.emitting),
      points_(other.points_), head_(other.head_), hasHead_(other.hasHead_), mesh_(std::make_unique<Mesh>()) {
    mesh_->name = "Trail";
    mesh_->dynamic = true;
}

void Trail::Update(const glm::vec3& position, float now) {
    while (!points_.empty() && now - points_.front().born > time) points_.pop_front();
    // Old points expire above even when not emitting, so a switched-off trail shrinks away;
    // without a head the strip ends at its last recorded point.
    hasHead_ = emitting;
    if (!emitting) return;
    // The strip always reaches the object; a point is left behind only once it has moved far enough from the
    // last one, so a still object leaves no pile of points.
    head_ = {position, now};
    if (points_.empty() || glm::distance(points_.back().position, position) >= minVertexDistance)
        points_.push_back(head_);
}

void Trail::BuildMesh(MeshData& out, const glm::vec3& cameraPosition, float now) const {
    out.Clear();
    std::vector<Point> strip(points_.begin(), points_.end());
    // A point just recorded is the head itself, and adding it twice would make a zero-length
    // segment.
    if (hasHead_ && !strip.empty() && glm::distance(strip.back().position, head_.position) > 1e-5f)
        strip.push_back(head_);
    const std::size_t n = strip.size();
    if (n < 2) return;
    const float life = std::max(time, 1e-4f);
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3 p = strip[i].position;
        // Direction from the previous point to the next, one-sided at both ends; the tiny offset
        // keeps coincident neighbours from normalising a zero vector.
        const glm::vec3 along = glm::normalize(strip[std::min(i + 1, n - 1)].position -
                                               strip[i == 0 ? 0 : i - 1].position + glm::vec3(1e-6f, 0.0f, 0.0f));
        glm::vec3 side = glm::cross(along, cameraPosition - p);
        const float len = glm::length(side);
        // The cross product vanishes when the camera lies in line with the ribbon, so a fixed axis
        // is used there.
        side = len > 1e-6f ? side / len : glm::vec3(1.0f, 0.0f, 0.0f);
        // 0 at the head (newest), 1 at the tail (oldest).
        const float t = std::clamp((now - strip[i].born) / life, 0.0f, 1.0f);
        // With widths 1 and 0 and a `time` of 0.5, a point 0.25 s old has t = 0.5 and reaches 0.25
        // to each side.
        const float half = 0.5f * (startWidth + (endWidth - startWidth) * t);
        const glm::vec4 color = colorGradient.Evaluate(t);
        out.positions.push_back(p - side * half);
        out.positions.push_back(p + side * half);
        out.uvs.emplace_back(t, 0.0f);
        out.uvs.emplace_back(t, 1.0f);
        out.colors.insert(out.colors.end(), 2, color);
        const glm::vec3 normal = glm::normalize(cameraPosition - p + glm::vec3(0.0f, 1e-6f, 0.0f));
        out.normals.insert(out.normals.end(), 2, normal);
    }
    // Even vertices lie on one edge and odd ones on the other: i = 0 gives triangles 0, 2, 3 and
    // 0, 3, 1.
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
        const std::uint32_t a = i * 2, b = a + 1, c = a + 2, d = a + 3;
        out.indices.insert(out.indices.end(), {a, c, d, a, d, b});
    }
}

const Mesh& Trail::UpdateMesh(const glm::vec3& cameraPosition, float now) {
    MeshData data;
    BuildMesh(data, cameraPosition, now);
    mesh_->SetData(std::move(data));
    return *mesh_;
}

#pragma once
#include <deque>
#include <memory>

#include <glm/vec3.hpp>

#include "platform/render/Gradient.h"
#include "platform/render/Mesh.h"

// A ribbon left behind a moving object (the ball's streak): points recorded as the object moves, each
// kept for `time` seconds, drawn as a strip that turns its flat side to the camera and narrows and fades
// from head to tail. The owning component feeds it the object's world position and the clock each frame.
class Trail {
public:
    struct Point {
        glm::vec3 position;
        float born = 0.0f;
    };

    Trail();
    // A copy (a cloned object) has the same settings and points and a mesh of its own.
    Trail(const Trail& other);
    Trail& operator=(const Trail&) = delete;

    // Records the head at `position` at time `now` (seconds) and drops points older than `time`.
    void Update(const glm::vec3& position, float now);
    void Clear() { points_.clear(); }
    // The points left behind, oldest first; the strip runs on from the last of them to the head.
    const std::deque<Point>& Points() const { return points_; }
    const Point& Head() const { return head_; }

    // The strip for a camera at `cameraPosition`, in world space: draw it with the identity matrix and a
    // material whose culling is off, since the ribbon may twist either face to the camera.
    void BuildMesh(MeshData& out, const glm::vec3& cameraPosition, float now) const;
    const Mesh& UpdateMesh(const glm::vec3& cameraPosition, float now);
    const Mesh& GetMesh() const { return *mesh_; }

    float time = 0.5f;
    float startWidth = 1.0f; // at the head
    float endWidth = 0.0f;   // at the tail
    float minVertexDistance = 0.1f;
    Gradient colorGradient; // 0 at the head, 1 at the tail
    bool emitting = true;

private:
    std::deque<Point> points_;
    Point head_;
    bool hasHead_ = false;
    std::unique_ptr<Mesh> mesh_;
};

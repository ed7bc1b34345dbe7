#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

// A place on a spline with the road's frame there: forward along the curve, up off the road
// surface, right across it. Returned by the spline queries and the follower; callers place
// objects with it and offset them within the road frame (lanes to the right, height up).
struct SplinePose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

    glm::vec3 Forward() const { return rotation * glm::vec3(0.0f, 0.0f, 1.0f); }
    glm::vec3 Up() const { return rotation * glm::vec3(0.0f, 1.0f, 0.0f); }
    glm::vec3 Right() const { return rotation * glm::vec3(1.0f, 0.0f, 0.0f); }
    // A point given in the road frame (x right, y up, z forward) in world space.
    glm::vec3 TransformPoint(const glm::vec3& local) const { return position + rotation * local; }
};

/*
 * Keeps a world-space box in step with its object's transform, and registers with the engine's
 * physics while enabled. WorldBox rebuilds the box only when the transform's change count, the
 * centre or the size differs from the kept values.
 */
#include "platform/engine/Collider.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Physics.h"
#include "platform/engine/PrefabNode.h"

void Collider::SetSensor(bool sensor) {
    sensor_ = sensor;
    // Drops the old sweep start, so a sensor switched on does not sweep from a stale position.
    hasPrevious_ = false;
}

const OrientedBox& Collider::WorldBox() const {
    const Transform& t = transform();
    if (boxKept_ && boxChanges_ == t.worldChanges() && boxCenter_ == center && boxSize_ == size) return box_;
    OrientedBox& box = box_;
    const glm::mat4 m = t.localToWorldMatrix();
    box.center = glm::vec3(m * glm::vec4(center, 1.0f));
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 column(m[i]);
        const float length = glm::length(column);
        // The column's length is the scale on that axis; an axis scaled to nothing has no
        // direction, so a unit axis stands in.
        box.axis[i] = length > 1e-9f ? column / length : glm::vec3(i == 0, i == 1, i == 2);
        // Size 2 at scale 3 gives a half extent of 3; a negative size counts as positive.
        box.half[i] = 0.5f * std::abs(size[i]) * length;
    }
    boxKept_ = true;
    boxChanges_ = t.worldChanges();
    boxCenter_ = center;
    boxSize_ = size;
    return box;
}

void Collider::Load(const PrefabNode& node, Resolver&) {
    center = node.GetVec3("center", center);
    size = node.GetVec3("size", size);
    isTrigger = node.GetBool("isTrigger", isTrigger);
    SetSensor(node.GetBool("sensor", sensor_));
}

void Collider::OnEnable() {
    hasPrevious_ = false;
    gameObject().engine().physics().Add(*this);
}

void Collider::OnDisable() { gameObject().engine().physics().Remove(*this); }

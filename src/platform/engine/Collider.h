#pragma once
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/OrientedBox.h"

// A box trigger volume on an object (centre and size in the object's local space), known by
// the object's tag. Only colliders marked as sensors look for contacts (the ball, the collector):
// after each fixed step they are swept along their path over the step against the other enabled
// colliders on that path, and OnTriggerEnter / OnTriggerExit go to the components of both objects.
// Template settings: "center", "size", "isTrigger", "sensor".
class Collider : public Component {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    bool isTrigger = true;

    bool sensor() const { return sensor_; }
    void SetSensor(bool sensor);
    // The next step starts the sweep where the collider is now (after a jump, not a move).
    void ResetPath() { hasPrevious_ = false; }

    // Kept until the object moves or the centre or size change.
    const OrientedBox& WorldBox() const;

    void Load(const PrefabNode& node, Resolver& resolver) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics;

    bool sensor_ = false;
    bool hasPrevious_ = false;
    glm::vec3 previousCenter_{0.0f};

    mutable OrientedBox box_;
    mutable bool boxKept_ = false;
    mutable std::uint64_t boxChanges_ = 0;
    mutable glm::vec3 boxCenter_{0.0f};
    mutable glm::vec3 boxSize_{0.0f};
};

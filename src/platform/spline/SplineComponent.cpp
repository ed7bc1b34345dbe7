#include "platform/spline/SplineComponent.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

void SplineComponent::SyncTransform() const {
    const glm::mat4 localToWorld = transform().localToWorldMatrix();
    // Only a real move invalidates the cache.
    if (localToWorld != spline_.LocalToWorld()) spline_.SetLocalToWorld(localToWorld);
}

Spline& SplineComponent::GetSpline() {
    SyncTransform();
    return spline_;
}

const Spline& SplineComponent::GetSpline() const {
    SyncTransform();
    return spline_;
}

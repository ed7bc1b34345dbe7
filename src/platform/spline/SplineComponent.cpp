/*
 * Ties a curve to its object's transform and fills it from prefab data. Both accessors copy the
 * object's current matrix into the spline before returning it, so a reference kept across a later
 * move still answers for the old place until the accessor is called again.
 */
#include "platform/spline/SplineComponent.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabNode.h"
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

void SplineComponent::Load(const PrefabNode& node, Resolver&) {
    if (node.Has("sampleSpacing")) spline_.SetSampleSpacing(node.GetFloat("sampleSpacing", spline_.SampleSpacing()));
    if (!node.Has("points")) return;
    const nlohmann::json& points = node.json()["points"];
    if (!points.is_array()) {
        Debug::LogWarning("Template " + node.where() + ": \"points\" is not a list; the spline stays empty");
        return;
    }
    // Points are appended in list order to whatever the spline already holds; a skipped entry
    // leaves no gap, so its neighbours are joined directly.
    for (const nlohmann::json& p : points) {
        if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() || !p[2].is_number()) {
            Debug::LogWarning("Template " + node.where() + ": a spline point is not [x, y, z]; skipped");
            continue;
        }
        SplineControlPoint& cp = spline_.Add();
        // Replaces the starting place Add took from the neighbouring point.
        cp.SetLocalPosition(glm::vec3(p[0].get<float>(), p[1].get<float>(), p[2].get<float>()));
        cp.SetOrientationAnchor(true);
    }
}

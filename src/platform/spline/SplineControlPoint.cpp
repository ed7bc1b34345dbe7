/*
 * Converts a control point between the spline's local space, in which it is stored, and world
 * space. World setters go through the local ones, which mark the spline dirty; distances are asked
 * of the spline by index, since they depend on the points before this one.
 */
#include "platform/spline/SplineControlPoint.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/spline/Spline.h"

namespace {

// Dividing each column by its length removes the scale, because quat_cast expects a pure rotation;
// a zero column is left alone to avoid dividing by zero.
glm::quat RotationOf(const glm::mat4& m) {
    glm::mat3 r(m);
    for (int c = 0; c < 3; ++c) {
        const float len = glm::length(r[c]);
        if (len > 0.0f) r[c] /= len;
    }
    return glm::normalize(glm::quat_cast(r));
}

} // namespace

void SplineControlPoint::SetLocalPosition(const glm::vec3& position) {
    localPosition_ = position;
    spline_->MarkDirty();
}

glm::vec3 SplineControlPoint::Position() const {
    return glm::vec3(spline_->LocalToWorld() * glm::vec4(localPosition_, 1.0f));
}

void SplineControlPoint::SetPosition(const glm::vec3& worldPosition) {
    SetLocalPosition(glm::vec3(glm::inverse(spline_->LocalToWorld()) * glm::vec4(worldPosition, 1.0f)));
}

void SplineControlPoint::SetLocalRotation(const glm::quat& rotation) {
    localRotation_ = glm::normalize(rotation);
    spline_->MarkDirty();
}

glm::quat SplineControlPoint::Rotation() const {
    return glm::normalize(RotationOf(spline_->LocalToWorld()) * localRotation_);
}

void SplineControlPoint::SetRotation(const glm::quat& worldRotation) {
    // Rotation() is spline times local, so the inverse goes on the left.
    SetLocalRotation(glm::inverse(RotationOf(spline_->LocalToWorld())) * worldRotation);
}

void SplineControlPoint::SetOrientationAnchor(bool anchor) {
    orientationAnchor_ = anchor;
    spline_->MarkDirty();
}

float SplineControlPoint::Distance() const { return spline_->ControlPointDistance(index_); }

float SplineControlPoint::SegmentLength() const { return spline_->SegmentLength(index_); }

/*
 * Keeps the camera's pose as a position and a unit quaternion and derives the matrices from them
 * on each call, so nothing needs refreshing after a change. Projection is left-handed with depth
 * from -1 to 1, as OpenGL clips it.
 */
#include "platform/render/RenderCamera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

void RenderCamera::SetWorldMatrix(const glm::mat4& world) {
    position_ = glm::vec3(world[3]);
    glm::mat3 basis(world);
    // The columns are scaled to unit length because quat_cast expects a pure rotation; a column of
    // zero length is left alone to avoid dividing by zero.
    for (int i = 0; i < 3; ++i) {
        float len = glm::length(basis[i]);
        if (len > 0.0f) basis[i] /= len;
    }
    rotation_ = glm::normalize(glm::quat_cast(basis));
}

void RenderCamera::LookAt(const glm::vec3& target, const glm::vec3& up) {
    glm::vec3 dir = target - position_;
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    glm::vec3 u = up;
    // Looking straight along `up` leaves the roll undefined; any perpendicular will do.
    if (std::abs(glm::dot(dir, glm::normalize(u))) > 0.9999f) u = glm::vec3(0.0f, 0.0f, 1.0f);
    rotation_ = glm::normalize(glm::quatLookAtLH(dir, u));
}

glm::mat4 RenderCamera::ViewMatrix() const {
    glm::mat4 world = glm::translate(glm::mat4(1.0f), position_) * glm::mat4_cast(rotation_);
    return glm::inverse(world);
}

glm::mat4 RenderCamera::ProjectionMatrix(float aspect) const {
    // Written as a negation so that NaN also falls back to 1, along with zero and negative ratios.
    if (!(aspect > 0.0f)) aspect = 1.0f;
    if (orthographic) {
        float h = orthographicSize;
        return glm::orthoLH_NO(-h * aspect, h * aspect, -h, h, nearClip, farClip);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

glm::vec3 RenderCamera::WorldToScreenPoint(const glm::vec3& world, int screenWidth, int screenHeight) const {
    const float vw = viewportRect.z * static_cast<float>(screenWidth);
    const float vh = viewportRect.w * static_cast<float>(screenHeight);
    const glm::vec4 clip = ViewProjection(vh > 0.0f ? vw / vh : 1.0f) * glm::vec4(world, 1.0f);
    const glm::vec3 view = glm::vec3(ViewMatrix() * glm::vec4(world, 1.0f));
    if (std::abs(clip.w) < 1e-9f) return {0.0f, 0.0f, view.z};
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    // With an 800 pixel wide target and a viewport starting at 0.5 and 0.5 wide, vw is 400, so a
    // point at ndc.x 0 lands at 400 + 200 = 600.
    return {viewportRect.x * static_cast<float>(screenWidth) + (ndc.x * 0.5f + 0.5f) * vw,
            viewportRect.y * static_cast<float>(screenHeight) + (ndc.y * 0.5f + 0.5f) * vh, view.z};
}

#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

// A perspective (or orthographic) view into the world: where it stands, how it looks, what it clears to and
// in which order it draws among other cameras. Coordinates are the engine's: y up, z forward, x right
// (left-handed); an unrotated camera looks along +z. Camera components copy their transform into it each
// frame; the renderer reads it.
class RenderCamera {
public:
    enum class ClearFlags { Skybox, SolidColor, DepthOnly, Nothing };

    void SetPosition(const glm::vec3& p) { position_ = p; }
    void SetRotation(const glm::quat& r) { rotation_ = glm::normalize(r); }
    // Takes position and rotation from a world matrix (scale is ignored, as a camera has none).
    void SetWorldMatrix(const glm::mat4& world);
    // Turns to look at `target`; `up` is the world direction that stays up on screen.
    void LookAt(const glm::vec3& target, const glm::vec3& up = glm::vec3(0.0f, 1.0f, 0.0f));

    glm::vec3 Position() const { return position_; }
    glm::quat Rotation() const { return rotation_; }
    glm::vec3 Forward() const { return rotation_ * glm::vec3(0.0f, 0.0f, 1.0f); }
    glm::vec3 Right() const { return rotation_ * glm::vec3(1.0f, 0.0f, 0.0f); }
    glm::vec3 Up() const { return rotation_ * glm::vec3(0.0f, 1.0f, 0.0f); }

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;
    glm::mat4 ViewProjection(float aspect) const { return ProjectionMatrix(aspect) * ViewMatrix(); }
    // Pixel position (x from the left, y from the bottom) and distance along the view direction, for a
    // target of the given size in pixels; the viewport rectangle is applied.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world, int screenWidth, int screenHeight) const;

    float fieldOfView = 60.0f; // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f; // half the view height in world units
    ClearFlags clearFlags = ClearFlags::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    // Cameras draw in rising depth; a later camera draws over an earlier one.
    float depth = 0.0f;
    // x, y, width, height as fractions of the target.
    glm::vec4 viewportRect{0.0f, 0.0f, 1.0f, 1.0f};
    unsigned cullingMask = ~0u;

private:
    glm::vec3 position_{0.0f};
    glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

#pragma once
#include <glm/vec3.hpp>

class Transform;

// Shorthands on a transform that the screens and the run use to place things. A `space` of true
// means local values, false world values.
namespace TransformExtensions {

float GetLocalPosY(const Transform& tf);
void SetPosition(Transform& tf, glm::vec3 pos, bool space);
void SetLocalPosition(Transform& tf, glm::vec3 pos);
void SetLocalY(Transform& tf, float y);
void SetScale(Transform& tf, float scale);
void SetScale(Transform& tf, glm::vec3 scale);
// Euler angles in degrees.
void SetRotation(Transform& tf, glm::vec3 rot, bool space);

} // namespace TransformExtensions

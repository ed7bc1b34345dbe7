#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/render/MeshData.h"

class RenderCamera;

// RenderCamera-facing quads: a world matrix that turns a quad (MeshPrimitives::Quad, facing -z) to face a
// camera, and the corner arithmetic the particle system shares. Labels over the road and effect sprites
// use it.
class Billboard {
public:
    // The quad at `position`, scaled by `size`, turned as the camera is turned so that it faces it squarely.
    static glm::mat4 FacingCamera(const glm::vec3& position, const RenderCamera& camera, const glm::vec2& size);
    // Appends one camera-facing quad of the given size and colour, with `rotation` (radians) about the
    // view axis; `right` and `up` are the camera's world axes.
    static void AppendQuad(MeshData& mesh, const glm::vec3& centre, const glm::vec3& right, const glm::vec3& up,
                           float size, float rotation, const glm::vec4& color);
};

#pragma once
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Fog.h"

class Material;

// The scene-wide settings a camera renders under: fog, the sky material (drawn when the camera clears to
// the skybox), one directional light and the ambient colour. The scene owns it; the renderer reads it.
struct RenderEnvironment {
    Fog fog;
    const Material* skybox = nullptr;
    // The direction the light travels, in world space.
    glm::vec3 lightDirection = glm::normalize(glm::vec3(0.3f, -1.0f, 0.5f));
    glm::vec4 lightColor{1.0f, 0.96f, 0.9f, 1.0f};
    glm::vec4 ambientColor{0.45f, 0.45f, 0.5f, 1.0f};
};

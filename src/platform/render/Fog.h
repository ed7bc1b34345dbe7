#pragma once
#include <algorithm>

#include <glm/vec4.hpp>

// Linear distance fog of a scene: surfaces blend towards `color` from `start` to `end` units from the camera.
struct Fog {
    bool enabled = false;
    glm::vec4 color{0.5f, 0.5f, 0.5f, 1.0f};
    float start = 0.0f;
    float end = 300.0f;

    // How much of the surface's own colour is left at `distance`: 1 before `start`, 0 past `end`.
    float Visibility(float distance) const {
        if (!enabled) return 1.0f;
        if (end <= start) return distance < start ? 1.0f : 0.0f;
        return std::clamp((end - distance) / (end - start), 0.0f, 1.0f);
    }
};

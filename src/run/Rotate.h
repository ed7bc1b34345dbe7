#pragma once
#include <glm/vec3.hpp>

#include "platform/engine/Component.h"

// Spins its object about the vertical axis at 100 degrees a second (menu decorations, pickups).
class Rotate : public Component {
public:
    glm::vec3 angle{0.0f};  // Euler angles in degrees

    void Awake() override;
    void Update() override;
};

#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// Euler angles as the game's coordinates have them: degrees, applied z first, then x, then y
// (rotation = Ry * Rx * Rz), y up, z forward, x right. Used by Transform and by anyone turning
// angles into rotations.
class Euler {
public:
    static glm::quat ToQuat(glm::vec3 degrees);
    // Angles in [0, 360), as a rotation read back gives them.
    static glm::vec3 FromQuat(const glm::quat& rotation);
};

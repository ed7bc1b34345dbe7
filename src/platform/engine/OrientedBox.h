#pragma once
#include <glm/glm.hpp>

// A box in world space: centre, three unit axes and the half extent along each. The trigger
// contacts test these against each other.
struct OrientedBox {
    glm::vec3 center{0.0f};
    glm::vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    glm::vec3 half{0.5f};

    // Touching counts as overlapping.
    static bool Overlap(const OrientedBox& a, const OrientedBox& b);
    float smallestHalf() const;
};

#pragma once
#include <glm/vec2.hpp>

// One textured rectangle of a graphic, in the graphic's own rectangle space (relative to its
// pivot), with the texture coordinates it shows. Graphics fill lists of these; the interface
// renderer turns them into triangles in canvas space.
struct UIQuad {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{1.0f};
};

#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

class Mesh;
class Material;

// One thing to draw this frame: a mesh with a material at a world matrix. The scene walker builds a list of
// these after the frame's logic; the pointers need only live until the renderer returns.
struct DrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    glm::mat4 world{1.0f};
    // Layer bit index, matched against the camera's culling mask.
    int layer = 0;
    // Within one queue, a higher order draws later (as sorting order does for 2D and effects).
    int order = 0;
    // When set, only pixels inside clipRect (x, y from the bottom-left, width, height, in pixels of the
    // target) are drawn: masked UI and scroll views.
    bool clipped = false;
    glm::ivec4 clipRect{0};
};

#pragma once
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

class Texture;

// A picture inside a texture (usually one entry of a sprite atlas): its pixel rectangle (x, y from
// the bottom-left, width, height) and, for nine-slice drawing, its borders in pixels (left, bottom,
// right, top). One pixel is one canvas unit. Images hold them by shared_ptr.
struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    glm::vec4 rect{0.0f};
    glm::vec4 border{0.0f};

    glm::vec2 size() const { return {rect.z, rect.w}; }
    // Texture coordinates of a point given in pixels within the sprite.
    glm::vec2 Uv(glm::vec2 pixel) const;
};

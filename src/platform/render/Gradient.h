#pragma once
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

// A colour ramp over 0..1 made of colour keys and alpha keys, blended linearly between keys and held past
// the first and last; particle colour over lifetime and trails use it. With no keys it reads as white.
class Gradient {
public:
    struct ColorKey {
        glm::vec3 color;
        float time;
    };
    struct AlphaKey {
        float alpha;
        float time;
    };

    Gradient() = default;
    Gradient(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys);
    // A ramp from one colour (with its alpha) to another.
    static Gradient Between(const glm::vec4& from, const glm::vec4& to);

    void SetKeys(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys);
    glm::vec4 Evaluate(float t) const;

    const std::vector<ColorKey>& ColorKeys() const { return colorKeys_; }
    const std::vector<AlphaKey>& AlphaKeys() const { return alphaKeys_; }

private:
    std::vector<ColorKey> colorKeys_;
    std::vector<AlphaKey> alphaKeys_;
};

#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

// The arc of a jump between two roads: a straight blend from start to end with a parabola of the
// given height added to y. The runner's jumps sample it with t from 0 to a little past 1.
class MathParabola {
public:
    static glm::vec3 Parabola(const glm::vec3& start, const glm::vec3& end, float height, float t);
    static glm::vec2 Parabola(const glm::vec2& start, const glm::vec2& end, float height, float t);
};

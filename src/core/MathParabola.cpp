#include "core/MathParabola.h"

#include <algorithm>

namespace {

// The arc term takes t unclamped, so a t a little above 1 dips a little below the straight line.
float Arc(float height, float t) { return -4.0f * height * t * t + 4.0f * height * t; }

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

} // namespace

glm::vec3 MathParabola::Parabola(const glm::vec3& start, const glm::vec3& end, float height, float t) {
    const float c = std::clamp(t, 0.0f, 1.0f);
    glm::vec3 m = start + (end - start) * c;
    m.y = Arc(height, t) + Lerp(start.y, end.y, c);
    return m;
}

glm::vec2 MathParabola::Parabola(const glm::vec2& start, const glm::vec2& end, float height, float t) {
    const float c = std::clamp(t, 0.0f, 1.0f);
    glm::vec2 m = start + (end - start) * c;
    m.y = Arc(height, t) + Lerp(start.y, end.y, c);
    return m;
}

/*
 * Looks for an axis on which the projections of the two boxes leave a gap: one gap proves them
 * apart and returns at once, while true needs all 15 axes to pass. The work is done in a's frame,
 * with r holding b's axes and t the centre offset.
 */
#include "platform/engine/OrientedBox.h"

#include <algorithm>
#include <cmath>

bool OrientedBox::Overlap(const OrientedBox& a, const OrientedBox& b) {
    // Separating axis test: the 3 + 3 face axes and the 9 edge cross products.
    float r[3][3];
    float absR[3][3];
    constexpr float kEpsilon = 1e-6f;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(a.axis[i], b.axis[j]);
            // For nearly parallel edges the cross product is close to zero, and rounding alone
            // could look like a gap; the small addition prevents that.
            absR[i][j] = std::abs(r[i][j]) + kEpsilon;
        }
    }
    const glm::vec3 d = b.center - a.center;
    const float t[3] = {glm::dot(d, a.axis[0]), glm::dot(d, a.axis[1]), glm::dot(d, a.axis[2])};

    for (int i = 0; i < 3; ++i) {
        const float ra = a.half[i];
        const float rb = b.half[0] * absR[i][0] + b.half[1] * absR[i][1] + b.half[2] * absR[i][2];
        // Strictly greater, so unit boxes with centres exactly 1 apart still overlap: 1 is not
        // above 0.5 + 0.5.
        if (std::abs(t[i]) > ra + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = a.half[0] * absR[0][j] + a.half[1] * absR[1][j] + a.half[2] * absR[2][j];
        const float rb = b.half[j];
        const float proj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(proj) > ra + rb) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = a.half[i1] * absR[i2][j] + a.half[i2] * absR[i1][j];
            const float rb = b.half[j1] * absR[i][j2] + b.half[j2] * absR[i][j1];
            const float proj = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::abs(proj) > ra + rb) return false;
        }
    }
    return true;
}

float OrientedBox::smallestHalf() const { return std::min({half.x, half.y, half.z}); }

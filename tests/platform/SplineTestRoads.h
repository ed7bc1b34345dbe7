#pragma once
#include <random>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/spline/Spline.h"

// Roads for the spline tests, made the way a road builder lays them: control points a fixed step
// apart, the heading turned a little at random at each, every point an orientation anchor with no
// rotation (so the road's up is the world's up at the points).
namespace spline_test {

inline void AddWindingRoad(Spline& spline, int points, float step, float maxYaw, float maxPitch, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    glm::vec3 position(0.0f);
    glm::vec3 direction(0.0f, 0.0f, 1.0f);
    for (int i = 0; i < points; ++i) {
        SplineControlPoint& cp = spline.Add(position);
        cp.SetOrientationAnchor(true);
        const glm::quat turn = glm::angleAxis(glm::radians(maxYaw * unit(rng)), glm::vec3(0, 1, 0)) *
                               glm::angleAxis(glm::radians(maxPitch * unit(rng)), glm::vec3(1, 0, 0));
        direction = glm::normalize(turn * direction);
        position += direction * step;
    }
    spline.Refresh();
}

// A straight run that ends in a ramp: steps rising by 10, 30 and 60 degrees, as before a jump.
inline void AddRoadWithRamp(Spline& spline, float step) {
    glm::vec3 position(0.0f);
    for (int i = 0; i < 4; ++i, position.z += step) spline.Add(position).SetOrientationAnchor(true);
    position.z -= step;
    glm::vec3 direction(0.0f, 0.0f, 1.0f);
    for (float rise : {10.0f, 20.0f, 30.0f}) {
        direction = glm::angleAxis(glm::radians(-rise), glm::vec3(1, 0, 0)) * direction;
        position += direction * step;
        spline.Add(position).SetOrientationAnchor(true);
    }
    spline.Refresh();
}

inline void AddStraightRoad(Spline& spline, std::initializer_list<float> zs) {
    for (float z : zs) spline.Add(glm::vec3(0.0f, 0.0f, z));
    spline.Refresh();
}

} // namespace spline_test

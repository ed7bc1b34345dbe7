#pragma once
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "run/ObstascleType.h"

// One obstacle of a run (or a place on the road, as the road builder answers a distance): when
// and where along the road it stands, its lane, and the colours of its colour segment (entry 0 is
// the colour a gate gives or a ball must match). Made by InfiniteRun's planner; the spawner fills
// position and rotation, and every road object keeps the record it was made from.
class CSplinePoint {
public:
    int roadId = 0;       // index in the sorted obstacle list
    int roadType = 0;     // always 0
    float timeAppear = 0.0f;
    float distance = 0.0f; // timeAppear x road speed + 50
    glm::vec3 position{0.0f};
    bool isRightSide = false;
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    int line = 0;         // lane 0-3; 0 for gates; the road 0-2 for a mystery box
    bool isFourBall = false;
    std::vector<glm::vec4> listColor;
    ObstascleType obstascleType = ObstascleType::NONE;
};

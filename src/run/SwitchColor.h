#pragma once
#include <vector>

#include <glm/vec4.hpp>

// One colour segment of a run: from road distance Distance on, obstacles carry Colors (entry 0 is
// the segment's colour). The planner makes one at the start and one at every colour gate; the
// revive marks a segment it has switched the ball into.
class SwitchColor {
public:
    float Distance = 0.0f;
    std::vector<glm::vec4> Colors;
    bool isSwitched = false;
};

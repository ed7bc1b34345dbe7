#pragma once

// One lane-count segment: from road distance StartDistance on the road has LineNumber (3 or 4)
// lanes. Made by the planner from the advanced layer's lane switches.
class SwitchLineNumber {
public:
    float StartDistance = 0.0f;
    int LineNumber = 3;
};

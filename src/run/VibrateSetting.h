#pragma once

// A stretch of song time (seconds) in which the ball vibrates long on a hit. The planner makes
// them from the normal layer and fits them to the obstacles; the ball reads them.
class VibrateSetting {
public:
    float startTime = 0.0f;
    float endTime = 0.0f;
};

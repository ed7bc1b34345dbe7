#pragma once
// The stretch of a song's plan that holds the most obstacles, where the run benchmarks measure
// their frames.
#include <cstddef>

#include "run/InfiniteRun.h"

struct Stretch {
    float time = 0.0f;      // play time of its first obstacle
    float distance = 0.0f;  // road distance of its first obstacle
    int obstacles = 0;      // how many it holds
};

// The `window` seconds of song in the run's obstacle plan that hold the most obstacles.
inline Stretch DensestStretch(const InfiniteRun& run, float window) {
    const auto& plan = run.listObstasclePos;
    Stretch best;
    for (std::size_t i = 0, j = 0; i < plan.size(); ++i) {
        while (j < plan.size() && plan[j].timeAppear < plan[i].timeAppear + window) ++j;
        if (static_cast<int>(j - i) > best.obstacles) best = {plan[i].timeAppear, plan[i].distance, static_cast<int>(j - i)};
    }
    return best;
}

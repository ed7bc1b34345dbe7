#pragma once
#include <array>
#include <functional>
#include <string>

class CSplinePoint;

// What the road builder asks of the run controller, reached through these until the run
// controller is there to be called directly: MisteryBox gives GameController.misteryBox (which
// roads carry their mystery box this run), SetEndGamePoint and SetStarPosition are the run
// controller's operations of those names, PrepareGamePlayDone shows the play button once the
// roads and the plan are ready, and RoadBuildFailed hears of a failure of the road build after
// the synchronous set-up (the chart was fine; the run controller shows the "READ_ERROR" notice
// without deleting anything). An empty hook is logged instead (MisteryBox: no boxes).
struct InfiniteRunHooks {
    std::function<std::array<bool, 3>()> MisteryBox;
    std::function<void(const CSplinePoint& point)> SetEndGamePoint;
    std::function<void(int star, float fraction)> SetStarPosition;
    std::function<void()> PrepareGamePlayDone;
    std::function<void(const std::string& reason)> RoadBuildFailed;
};

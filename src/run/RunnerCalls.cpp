/*
 * Forwards each runner operation to the InfiniteRun it is given, so that callers can work with a
 * forward declaration instead of InfiniteRun's full header.
 */
#include "run/RunnerCalls.h"

#include "run/InfiniteRun.h"

namespace runner {

void StartRun(InfiniteRun& run) { run.StartRun(); }
void StopRun(InfiniteRun& run) { run.StopRun(); }
void Replay(InfiniteRun& run) { run.Replay(); }
void ContinuePlay(InfiniteRun& run) { run.ContinuePlay(); }
float GetProgress(const InfiniteRun& run) { return run.GetProgress(); }
void CreateBallExplore(InfiniteRun& run, const CSplinePoint& point, glm::vec3 localPos, glm::vec4 color) {
    run.CreateBallExplore(point, localPos, color);
}

} // namespace runner

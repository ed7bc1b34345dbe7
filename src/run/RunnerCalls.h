#pragma once
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

class CSplinePoint;
class InfiniteRun;

// STAND-IN for the runner operations of InfiniteRun (StartRun, StopRun, Replay, ContinuePlay,
// GetProgress, CreateBallExplore), which the runner clock brings. The run controller and the ball
// call them only through here, so that the day the runner lands each body becomes one call of
// the operation of the same name. Until then: the runner is played and stopped, a replay
// prepares the road again, a revive brings the ball back and shows the play button, the
// progress is computed from the runner's public clock, and no burst is shown.
namespace runner {

void StartRun(InfiniteRun& run);
void StopRun(InfiniteRun& run);
void Replay(InfiniteRun& run);
void ContinuePlay(InfiniteRun& run);
// First pass: play time over song length, not clamped; any endless round: 1.
float GetProgress(const InfiniteRun& run);
void CreateBallExplore(InfiniteRun& run, const CSplinePoint& point, glm::vec3 localPos, glm::vec4 color);

} // namespace runner

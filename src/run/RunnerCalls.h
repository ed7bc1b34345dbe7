#pragma once
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

class CSplinePoint;
class InfiniteRun;

// The runner operations of InfiniteRun as the run controller and the ball call them: each is one
// call of InfiniteRun's operation of the same name.
namespace runner {

void StartRun(InfiniteRun& run);
void StopRun(InfiniteRun& run);
void Replay(InfiniteRun& run);
void ContinuePlay(InfiniteRun& run);
// First pass: play time over song length, not clamped; any endless round: 1.
float GetProgress(const InfiniteRun& run);
void CreateBallExplore(InfiniteRun& run, const CSplinePoint& point, glm::vec3 localPos, glm::vec4 color);

} // namespace runner

#include "run/RunnerCalls.h"

#include "core/GSetting.h"
#include "platform/engine/Debug.h"
#include "run/BallController.h"
#include "run/GameController.h"
#include "run/InfiniteRun.h"
#include "run/RunnerController.h"

namespace runner {

void StartRun(InfiniteRun& run) {
    if (RunnerController* r = run.Controller.get()) r->Play();
}

void StopRun(InfiniteRun& run) {
    if (RunnerController* r = run.Controller.get()) r->Stop();
}

void Replay(InfiniteRun& run) {
    run.ResetValue();
    if (BallController* ball = BallController::Instance.get()) ball->Revive(false);
    run.PrepareData();
}

void ContinuePlay(InfiniteRun& run) {
    (void)run;
    if (BallController* ball = BallController::Instance.get()) {
        ball->Revive(true);
        ball->transform().SetLocalPosition(glm::vec3(0.0f, 1.0f, 0.0f));
    }
    if (GameController* game = GameController::Instance.get()) {
        game->UpdateProgress();
        game->PrepareGamePlayDone();
    }
}

float GetProgress(const InfiniteRun& run) {
    if (run.currSpeedStep > 0) return 1.0f;
    return GSetting::SongLength > 0.0f ? run.positionTimer / GSetting::SongLength : 0.0f;
}

void CreateBallExplore(InfiniteRun& run, const CSplinePoint& point, glm::vec3 localPos, glm::vec4 color) {
    (void)run;
    (void)point;
    (void)localPos;
    (void)color;
}

} // namespace runner

#include "services/GameTime.h"

#include "platform/engine/Time.h"

void GameTime::Awake() {
    if (!Instance) Instance = this;
}

void GameTime::StartTimer() {
    if (!Instance) return;
    Instance->timer = 0.0f;
    Instance->CountTime = 0;
    Instance->isCount = true;
}

void GameTime::PauseTimer() {
    if (Instance) Instance->isCount = false;
}

void GameTime::ContinueTimer() {
    if (Instance) Instance->isCount = true;
}

int GameTime::GetTime() { return Instance ? Instance->CountTime : 0; }

void GameTime::Update() {
    if (!isCount) return;
    timer += Time::deltaTime();
    // Sixty float frame times of 1/60 s sum to a hair under 1; without the slack a second would
    // take 61 frames.
    constexpr float kSlack = 1e-5f;
    if (timer >= 1.0f - kSlack) {
        // The part past the whole second is dropped: the count is for rough play-time buckets.
        timer = 0.0f;
        CountTime += 1;
    }
}

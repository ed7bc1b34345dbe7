/*
 * Runs one sequence from Start that holds the splash, then changes scene.
 */
#include "screens/loading.h"

#include "platform/engine/SceneManager.h"

void loading::Start() { StartSequence(load()); }

Sequence loading::load() {
    co_await WaitForSeconds(SplashSeconds);
    SceneManager::LoadScene("0.Init");
}

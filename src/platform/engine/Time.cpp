/*
 * Serves game code the running engine's clock values, or a static default state when no engine
 * runs. The same calls work in frame and fixed-step code because deltaTime and time switch on
 * inFixedStep, while the other getters return their field directly.
 */
#include "platform/engine/Time.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace {

Time::State& Current() {
    static Time::State fallback;  // read when no engine runs (tools); never advanced
    Engine* engine = Engine::Current();
    return engine ? engine->time() : fallback;
}

} // namespace

float Time::deltaTime() {
    const auto& s = Current();
    return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime;
}
float Time::unscaledDeltaTime() { return Current().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return Current().fixedDeltaTime; }
float Time::timeScale() { return Current().timeScale; }
// A negative scale becomes 0, which keeps scaled time from running backwards.
void Time::SetTimeScale(float scale) { Current().timeScale = std::max(0.0f, scale); }
// Zero or less becomes 0.0001, so the fixed step is always positive.
void Time::SetFixedDeltaTime(float seconds) { Current().fixedDeltaTime = std::max(0.0001f, seconds); }
int Time::targetFrameRate() { return Current().targetFrameRate; }
void Time::SetTargetFrameRate(int framesPerSecond) { Current().targetFrameRate = framesPerSecond; }
std::int64_t Time::frameCount() { return Current().frameCount; }
double Time::time() {
    const auto& s = Current();
    return s.inFixedStep ? s.fixedTime : s.time;
}
double Time::unscaledTime() { return Current().unscaledTime; }
double Time::fixedTime() { return Current().fixedTime; }
double Time::realtimeSinceStartup() { return Current().realtimeSinceStartup; }

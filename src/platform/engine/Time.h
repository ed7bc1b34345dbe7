#pragma once
#include <cstdint>

// The frame's clock as game code reads it (Time::deltaTime() and so on). The values belong to the
// running Engine, which advances them each frame from the app's clock (real or virtual); during a
// fixed step deltaTime() is the fixed step and time() the fixed-step time.
class Time {
public:
    // The values the engine keeps.
    struct State {
        double time = 0.0;              // scaled seconds since start, at the frame's start
        double unscaledTime = 0.0;
        double fixedTime = 0.0;         // scaled seconds covered by fixed steps
        double realtimeSinceStartup = 0.0;
        float deltaTime = 0.0f;
        float unscaledDeltaTime = 0.0f;
        float timeScale = 1.0f;
        float fixedDeltaTime = 0.02f;
        float maximumDeltaTime = 1.0f / 3.0f;  // a longer frame counts as this long
        int targetFrameRate = 60;
        std::int64_t frameCount = 0;
        bool inFixedStep = false;
    };

    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static void SetFixedDeltaTime(float seconds);
    static int targetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    static std::int64_t frameCount();
    static double time();
    static double unscaledTime();
    static double fixedTime();
    static double realtimeSinceStartup();
};

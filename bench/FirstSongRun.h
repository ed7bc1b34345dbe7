#pragma once
// The first song in the game scene as the run benchmarks play it: the game set up headless, stepped
// to the first song's run, the autoplay driver put on the pointer, and stepped until the run is
// where the benchmark wants it.
#include <functional>
#include <memory>

#include "AutoPlayer.h"
#include "SongroadGame.h"
#include "core/GSetting.h"
#include "platform/app/TestDriver.h"
#include "run/GameController.h"

// The run has had its first touch.
inline bool FirstSongPlaying() {
    return GameController::Instance && GameController::Instance->isPlaying;
}

struct FirstSongRun {
    std::unique_ptr<TestDriver> driver;
    bool inGame = false;  // the game scene came up
    bool ok = false;      // and `ready` then held

    // `beforePilot` runs once the game scene is up, before the driver goes on the pointer.
    explicit FirstSongRun(bool steer, const std::function<void()>& beforePilot = {},
                          const std::function<bool()>& ready = FirstSongPlaying, double readySeconds = 30.0) {
        TestDriver::Options options;
        options.setup = [](App& app) { SetUpGame(app); };
        driver = std::make_unique<TestDriver>(options);
        inGame = StepToFirstSong(driver->app());
        if (!inGame) return;
        if (beforePilot) beforePilot();
        AutoPlayer::Spawn().steer = steer;
        ok = driver->StepUntil(ready, readySeconds);
    }
    ~FirstSongRun() {
        driver.reset();
        GSetting::ListSong.clear();
    }
    FirstSongRun(const FirstSongRun&) = delete;
    FirstSongRun& operator=(const FirstSongRun&) = delete;
};

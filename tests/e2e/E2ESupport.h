#pragma once
// The start of an end-to-end session: the game set up with the first song's files where the
// download leaves them and no endless rounds (start-up's choice, which a test skips by opening
// where it wants), and the end that clears what the start set.
#include <memory>

#include "../core/SharedState.h"
#include "SongroadGame.h"
#include "core/GSetting.h"
#include "platform/app/App.h"
#include "platform/app/TestDriver.h"

namespace e2etest {

inline void SetUpWithFirstSong(App& app) {
    SetUpGame(app);
    PrepareFirstSong(app);
    GSetting::IsDisableEndlessMode = true;
}

// A session opened on the home screen, three frames in.
inline std::unique_ptr<TestDriver> StartAtHome() {
    TestDriver::Options options;
    options.setup = [](App& app) {
        SetUpWithFirstSong(app);
        app.options().startScene = "1.Home";
    };
    auto driver = std::make_unique<TestDriver>(options);
    driver->Frames(3);
    return driver;
}

// Closes the session and puts the shared settings back.
inline void EndSession(std::unique_ptr<TestDriver>& driver) {
    driver.reset();
    sharedstate::ResetSharedState();
}

} // namespace e2etest

#pragma once
// The start of an end-to-end session, as a returning player starts the game: a first start ran on
// the data folder (its save written, the first song's files where the download leaves them), then
// the game starts again through its shipped start-up; and the end that clears what the start set.
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "../core/SharedState.h"
#include "SongroadGame.h"
#include "core/GSetting.h"
#include "platform/app/App.h"
#include "platform/app/TestDriver.h"
#include "run/EndGame.h"
#include "run/GameController.h"
#include "run/InfiniteRun.h"

namespace e2etest {

inline void SetUpWithFirstSong(App& app) {
    SetUpGame(app);
    PrepareFirstSong(app);
}

// A fresh data folder after a first start; EndSession removes it.
inline std::string FolderAfterFirstStart() {
    TestDriver::Options options;
    options.keepDataDir = true;
    options.setup = SetUpWithFirstSong;
    std::string folder;
    {
        TestDriver first(options);
        folder = first.dataDir();
    }
    sharedstate::ResetSharedState();
    return folder;
}

// A session opened on the home screen, three frames in.
inline std::unique_ptr<TestDriver> StartAtHome() {
    TestDriver::Options options;
    options.dataDir = FolderAfterFirstStart();
    options.setup = [](App& app) {
        SetUpWithFirstSong(app);
        app.options().startScene = "1.Home";
    };
    auto driver = std::make_unique<TestDriver>(options);
    driver->Frames(3);
    return driver;
}

// Closes the session, removes its data folder and puts the shared settings back.
inline void EndSession(std::unique_ptr<TestDriver>& driver) {
    const std::string folder = driver ? driver->dataDir() : std::string();
    driver.reset();
    std::error_code ec;
    if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    sharedstate::ResetSharedState();
}

// Opens the game scene's result window on run results set by hand: a run that won or died,
// with the gold it picked up and its score.
inline void OpenResult(bool won, int gold, int score) {
    GameController& game = *GameController::Instance;
    game.isWin = won;
    game.totalGold = gold;
    game.totalScore = score;
    InfiniteRun::Instance->positionTimer = 1.0f;
    EndGame::Instance->Init();
}

} // namespace e2etest

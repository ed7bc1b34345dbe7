// The run's pause and revive windows as a player sees them, drawn through the game's window path
// (the offscreen video driver, the GLES renderer): the pause popup over a paused run, and the
// revive offer as it opens and near the end of its countdown, with its decline faded in. Each
// capture is written to build/.../revive_<name>.png for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>

#include "SongroadGame.h"
#include "core/GSetting.h"
#include "data/PlayerData.h"
#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/Text.h"
#include "render/RenderShots.h"
#include "run/ContinuePlay.h"
#include "run/GameController.h"
#include "run/PauseGame.h"
#include "services/UISupport.h"

namespace {

namespace fs = std::filesystem;

TEST(ReviveRendering, PausePopupAndReviveOfferWithItsCountdownAreDrawn) {
    {
        rendertest::GameWindow window("revive-rendering", "Empty");
        if (!window.open()) GTEST_SKIP() << "no offscreen window could be opened here";
        App& app = window.app();
        ASSERT_TRUE(window.StartEmpty());
        rendertest::RenderShots shots = window.Shots("revive_");
        UISupport& ui = *UISupport::Instance;
        PlayerData::Instance->SetIntValue("PlayerGold", 12500);
        PlayerData::Instance->SetIntValue("PlayerDiamond", 40);
        GSetting::IsFirstPlay = false;
        // The run shows its own counters; the currency header is away, as start-up leaves it.
        ui.header->SetActive(false);

        app.engine().scenes().RequestLoad("2.Game");
        ASSERT_TRUE(shots.StepUntil([] { return GameController::Instance && GameController::Instance->btnPlay &&
                                                GameController::Instance->btnPlay->activeInHierarchy(); }));
        // A second of the run, then the back key.
        GameController::Instance->BtnPlay_Click();
        ASSERT_TRUE(shots.StepUntil([] { return GameController::Instance->isPlaying; }));
        shots.Seconds(1.0);
        Input::Push({Input::Event::Type::Back, glm::vec2(0.0f)});
        ASSERT_TRUE(shots.StepUntil([] { return PauseGame::instance.alive(); }));
        shots.Seconds(0.8);
        shots.CapturePicture("pause");
        PauseGame::instance->BtnResume_Click();
        ASSERT_TRUE(shots.StepUntil([] { return !PauseGame::instance && GameController::Instance->isPlaying; }));

        // The revive offer as a death opens it: the countdown at 3, then near its end.
        GameController::Instance->isPlaying = false;
        ui.ShowPopup("ContinuePlay", 0.0f);
        ASSERT_TRUE(shots.StepUntil([] { return ContinuePlay::instance.alive(); }));
        shots.Seconds(0.5);
        shots.CapturePicture("offer");
        ASSERT_TRUE(shots.StepUntil([] { return ContinuePlay::instance && ContinuePlay::instance->countTime == 1; }, 10.0));
        shots.Seconds(0.6);
        shots.CapturePicture("countdown");
    }
}

} // namespace

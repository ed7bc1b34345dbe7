// The reward windows as a player sees them, drawn through the game's window path (the offscreen
// video driver, the GLES renderer): the daily gift with claimable slots, and the mystery box over
// the result screen, closed and then open. Each capture is written to build/.../rewards_<name>.png
// for a person to look at; the test checks each holds a picture.
#include <gtest/gtest.h>

#include <filesystem>

#include "SongroadGame.h"
#include "core/GSetting.h"
#include "data/PlayerData.h"
#include "economy/DailyReward.h"
#include "economy/MisteryBoxReward.h"
#include "platform/MirrorServer.h"
#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "render/RenderShots.h"
#include "run/EndGame.h"
#include "run/GameController.h"
#include "screens/PopupLayer.h"
#include "services/UISupport.h"

namespace {

namespace fs = std::filesystem;

TEST(RewardRendering, TheDailyGiftShowsItsClaimableSlots) {
    {
        rendertest::GameWindow window("reward-rendering-gift", "Gift");
        if (!window.open()) GTEST_SKIP() << "no offscreen window could be opened here";
        App& app = window.app();
        MakeKeptServices(app);
        app.engine().scenes().RegisterBuilder("Gift", [] {
            GameObject& canvas = GameObject::Create("Canvas");
            canvas.AddComponent<Canvas>();
            if (auto window = Resources::LoadPrefab("Prefabs/Home/DailyReward")) window->Instantiate(&canvas.transform());
        });
        app.Start();
        rendertest::RenderShots shots = window.Shots("rewards_");
        UISupport::Instance->ShowCurrency();
        // Day three of a series: day 1 claimed, days 2 and 3 waiting.
        PlayerData& player = *PlayerData::Instance;
        player.SetIntValue("DailyGiftReceived", 0);
        player.SetIntValue("DailyGiftUnlocked", 2);
        ASSERT_TRUE(DailyReward::Instance);
        DailyReward::Instance->Init();
        shots.Seconds(1.2);
        shots.CapturePicture("daily_gift");
    }
}

TEST(RewardRendering, TheMysteryBoxOverTheResultClosedAndOpen) {
    enginetest::MirrorServer server(std::string(SONGROAD_SOURCE_DIR) + "/mirror");
    ASSERT_TRUE(server.running());
    {
        rendertest::GameWindow window("reward-rendering-box", "", [&](AppOptions& options) {
            options.server = server.base() + "ok/";
        });
        if (!window.open()) GTEST_SKIP() << "no offscreen window could be opened here";
        rendertest::RenderShots shots = window.Shots("rewards_");
        ASSERT_TRUE(StepToFirstSong(window.app()));
        ASSERT_TRUE(shots.StepUntil([] {
            const UISupport* ui = UISupport::Instance.get();
            return MisteryBoxReward::Instance && ui && !ui->isSwitching() && !ui->TutorialBackground->gameObject().activeSelf();
        }, 60));
        GameController& game = *GameController::Instance;
        game.isWin = true;
        game.totalScore = 4120;
        game.totalGold = 35;
        game.misteryCount = 3;
        game.isShowEndGame = true;
        EndGame::Instance->Init();
        MisteryBoxReward& box = *MisteryBoxReward::Instance;
        ASSERT_TRUE(shots.StepUntil([&] { return box.step == 1; }, 10));
        shots.Seconds(1.0);
        // The achievement notices the run raised are closed first.
        popuplayer::ClearPopups();
        shots.Seconds(0.3);
        shots.CapturePicture("mistery_closed");
        // Opened as the video's payout would open it.
        box.OnMisteryOpenAdsDone();
        shots.Seconds(3.0);
        ASSERT_TRUE(box.btnDoubleReward->gameObject().activeInHierarchy());
        shots.CapturePicture("mistery_open");
    }
}

} // namespace

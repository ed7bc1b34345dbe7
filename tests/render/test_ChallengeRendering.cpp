// The day's challenge window and the achievement windows as a player sees them, drawn through the
// game's window path: the challenge with one cap claimed and one waiting, the achievement list with
// locked, claimable and done rows, and the toast for one unlock and for several. Each capture is
// written to build/.../challenge_<name>.png for a person to look at; the test checks each holds a
// picture.
#include <gtest/gtest.h>

#include <filesystem>

#include "SongroadGame.h"
#include "core/AchievementType.h"
#include "core/Challenge.h"
#include "core/GSetting.h"
#include "data/AchievementData.h"
#include "data/PlayerData.h"
#include "economy/AchievementUI.h"
#include "economy/ChallengeUI.h"
#include "economy/DailyReward.h"
#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "render/RenderShots.h"
#include "screens/HomeController.h"
#include "services/UISupport.h"

namespace {

namespace fs = std::filesystem;

TEST(ChallengeRendering, ChallengeAchievementListAndToastsAreDrawn) {
    {
        rendertest::GameWindow window("challenge-rendering", "1.Home");
        if (!window.open()) GTEST_SKIP() << "no offscreen window could be opened here";
        App& app = window.app();
        MakeKeptServices(app);
        // The home scene's canvas with nothing else on it, so that the windows are what is seen.
        app.engine().scenes().RegisterBuilder("1.Home", [] {
            GameObject& canvas = GameObject::Create("Canvas");
            canvas.AddComponent<Canvas>();
        });
        app.Start();
        rendertest::RenderShots shots = window.Shots("challenge_");
        UISupport& ui = *UISupport::Instance;
        ui.ShowCurrency();
        PlayerData& player = *PlayerData::Instance;

        ASSERT_FALSE(GSetting::ListSong.empty());
        Song& song = GSetting::ListSong.front();
        song.MinChallenge = 900;
        song.ChallengeStep = 100;
        GSetting::SelectedId = 0;
        player.CurrChallenge = song.Path;
        player.ListChallenged = {Challenge{song.Path, 0, 0, false, 2, 1}};
        GSetting::CurrentChallenge = player.GetCurrChallenge();
        ASSERT_TRUE(ChallengeUI::Open());
        shots.Seconds(2.0);
        shots.CapturePicture("window");
        ChallengeUI::Instance->BtnCloseSub_Click();
        shots.Seconds(0.5);

        ASSERT_GE(GSetting::ListAchievement.size(), 4u);
        const auto& list = GSetting::ListAchievement;
        player.UnlockAchievement(list[0].Id);
        player.ReceiveAchievement(list[0].Id);
        player.UnlockAchievement(list[1].Id);
        player.UnlockAchievement(list[3].Id);
        ASSERT_TRUE(AchievementUI::Open());
        shots.Seconds(1.0);
        shots.CapturePicture("achievement_list");
        AchievementUI::Instance->BtnCloseSub_Click();
        shots.Seconds(0.5);

        AchievementData& table = *AchievementData::Instance;
        table.SetCanShow(true);
        table.needShowAchievement = {list[2]};
        shots.Seconds(0.5);
        shots.CapturePicture("toast_one");
        shots.Seconds(3.5);
        table.needShowAchievement = {list[2], list[4]};
        shots.Seconds(0.5);
        shots.CapturePicture("toast_several");
    }
}

// The same windows opened by the home screen's own buttons, over the real home scene: they stand
// over its panels and under the currency header.
TEST(ChallengeRendering, TheHomeButtonsOpenTheChallengeAndTheList) {
    {
        rendertest::GameWindow window("challenge-home-rendering", "");
        if (!window.open()) GTEST_SKIP() << "no offscreen window could be opened here";
        App& app = window.app();
        MakeKeptServices(app);
        PlayerData& player = *PlayerData::Instance;
        ASSERT_FALSE(GSetting::ListSong.empty());
        AchievementData::SetInt(AchievementType::ACTIVE_CHALLENGE, 1);
        player.CurrChallenge = GSetting::ListSong.front().Path;
        player.ListChallenged = {Challenge{player.CurrChallenge, 0, 0, false, 0, 0}};
        app.options().startScene = "1.Home";
        app.Start();
        rendertest::RenderShots shots = window.Shots("challenge_home_");
        ASSERT_TRUE(shots.StepUntil([] { return HomeController::Instance.alive(); }));
        shots.Seconds(1.5);
        // The first visit of the day opens the daily gift: closed first.
        if (DailyReward* gift = DailyReward::Instance.get(); gift && gift->isShowing()) gift->BtnCloseSub_Click();
        shots.Seconds(0.5);
        HomeController::Instance->BtnChallenge_Click();
        shots.Seconds(1.0);
        ASSERT_TRUE(ChallengeUI::Instance);
        EXPECT_TRUE(ChallengeUI::Instance->isShowing());
        shots.CapturePicture("window");
        ChallengeUI::Instance->BtnCloseSub_Click();
        shots.Seconds(0.5);
        HomeController::Instance->BtnAchievement_Click();
        shots.Seconds(1.0);
        ASSERT_TRUE(AchievementUI::Instance);
        EXPECT_TRUE(AchievementUI::Instance->isShowing());
        shots.CapturePicture("achievements");
    }
}

} // namespace

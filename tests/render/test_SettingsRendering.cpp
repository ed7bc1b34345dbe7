// The settings page and its language popup as a player sees them, drawn through the game's window
// path (the offscreen video driver, the GLES renderer): the page in English and in Japanese, the
// page in Thai, and the language popup over it. Each capture is written to
// build/.../settings_<name>.png for a person to look at; the test checks each holds a picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "SongroadGame.h"
#include "core/GSetting.h"
#include "core/Language.h"
#include "data/PlayerData.h"
#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "render/RenderShots.h"
#include "screens/ChooseLanguage.h"
#include "screens/HomeController.h"
#include "screens/SettingManager.h"
#include "services/UISupport.h"

namespace {

namespace fs = std::filesystem;

TEST(SettingsRendering, ThePageInTwoLanguagesAndTheLanguagePopupAreDrawn) {
    // Its own folder: other checkouts on the machine may run the same test at the same time.
    {
        rendertest::GameWindow window("settings-rendering", "1.Home");
        if (!window.open()) GTEST_SKIP() << "no offscreen window could be opened here";
        App& app = window.app();
        MakeKeptServices(app);
        // No daily gift over the page.
        PlayerData& player = *PlayerData::Instance;
        player.SetIntValue("DailyGiftReceived", player.DailyGiftUnlocked);
        player.SetIntValue("PlayerGold", 1250);
        app.Start();
        rendertest::RenderShots shots = window.Shots("settings_");
        ASSERT_TRUE(shots.StepUntil([] { return HomeController::Instance && SettingManager::Instance; }));
        shots.Seconds(0.5);
        HomeController::Instance->BtnSettings_Click();
        shots.Seconds(1.0);
        // Music switched off, so that both states show.
        SettingManager& page = *SettingManager::Instance;
        page.BtnMusic_Click();
        shots.Seconds(0.2);
        shots.CapturePicture("page_en");

        page.BtnChooseLanguage_Click(static_cast<int>(Language::Japanese));
        shots.Seconds(0.2);
        shots.CapturePicture("page_ja");

        page.BtnChooseLanguage_Click(static_cast<int>(Language::Thai));
        shots.Seconds(0.2);
        shots.CapturePicture("page_th");

        page.BtnLanguage_Click();
        ASSERT_TRUE(shots.StepUntil([] { return ChooseLanguage::instance.alive(); }, 5.0));
        shots.Seconds(1.0);
        shots.CapturePicture("language_popup");
    }
}

} // namespace

// The screen service's windows as a player sees them, drawn through the game's window path (the
// offscreen video driver, the GLES renderer): the game scene's loading screen with its download
// bar, the currency header over a scene, a popup over the run, a notice, and a stand-in window. Each capture is written
// to build/.../screens_<name>.png for a person to look at; the test checks each holds a picture.
#include <gtest/gtest.h>

#include <filesystem>

#include "SongroadGame.h"
#include "core/GSetting.h"
#include "core/Language.h"
#include "data/LocalizationManager.h"
#include "data/PlayerData.h"
#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "render/RenderShots.h"
#include "run/GameController.h"
#include "screens/PopupLayer.h"
#include "services/UISupport.h"

namespace {

namespace fs = std::filesystem;

TEST(ScreenRendering, LoadingScreenHeaderPopupAndNoticeAreDrawn) {
    {
        rendertest::GameWindow window("screen-rendering", "Empty");
        if (!window.open()) GTEST_SKIP() << "no offscreen window could be opened here";
        App& app = window.app();
        ASSERT_TRUE(window.StartEmpty());
        rendertest::RenderShots shots = window.Shots("screens_");
        UISupport& ui = *UISupport::Instance;
        PlayerData::Instance->SetIntValue("PlayerGold", 12500);

        // The game scene's loading screen while the song's files come.
        ui.TutorialBackground->gameObject().SetActive(true);
        ui.currBackground = ui.TutorialBackground;
        ui.SetTutorialAlpha(1.0f);
        ui.LbDownloading->gameObject().SetActive(true);
        ui.LbLoading->gameObject().SetActive(false);
        ui.SetFillAmount(0.62f);
        ui.header->SetActive(false);
        shots.Steps(2);
        shots.CapturePicture("loading");
        ui.TutorialBackground->gameObject().SetActive(false);

        // The header over the run's scene, and the pause popup over the run.
        app.engine().scenes().RequestLoad("2.Game");
        ASSERT_TRUE(shots.StepUntil([] { return GameController::Instance && GameController::Instance->btnPlay &&
                                                GameController::Instance->btnPlay->activeInHierarchy(); }));
        ui.header->SetActive(true);
        ui.ShowCurrency();
        shots.Steps(2);
        shots.CapturePicture("header");
        ui.header->SetActive(false);
        ui.ShowPopup("PauseGame", 0.0f);
        shots.Seconds(1.0);
        shots.CapturePicture("pause");

        // A notice in the player's words.
        ui.ShowNoticeMessage(LocalizationManager::GetString("DOWNLOAD_ERROR"));
        shots.Seconds(1.0);
        shots.CapturePicture("notice");

        // The longest notice: a damaged save was replaced by a new profile.
        popuplayer::ClearPopups();
        ui.ShowNoticeMessage(LocalizationManager::GetString("SAVE_DAMAGED"));
        shots.Seconds(1.0);
        shots.CapturePicture("notice_save_damaged");

        // A store that cannot save, in a script that runs long.
        for (const Language language : {Language::English, Language::Bengali}) {
            popuplayer::ClearPopups();
            LocalizationManager::instance->LoadLanguage(language);
            ui.ShowNoticeMessage(LocalizationManager::GetString("SAVE_FAILED"));
            shots.Seconds(1.0);
            shots.CapturePicture("notice_save_failed_" + ToName(language));
        }
        LocalizationManager::instance->LoadLanguage(Language::English);

        // A window still to be built, as its stand-in shows it: title, message, buttons, close.
        popuplayer::ClearPopups();
        ui.ShowPopup("RateUs", 0.0f);
        shots.Seconds(1.0);
        shots.CapturePicture("standin");
    }
}

} // namespace

// The music import's windows drawn through the game's window path (the offscreen video driver,
// the GLES renderer), written to build/.../import_<name>.png for a person to look at: the file
// browser at the player's folder and inside a folder of songs, the import popup for a picked MP3,
// and the delete popup of a song row.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "SongroadGame.h"
#include "core/GSetting.h"
#include "data/PlayerData.h"
#include "data/SongItemData.h"
#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/services/StorageRoots.h"
#include "render/RenderShots.h"
#include "screens/FileObject.h"
#include "screens/FileSelector.h"
#include "screens/HomeController.h"
#include "screens/ImportMusic.h"
#include "screens/PopupLayer.h"
#include "services/UISupport.h"

namespace {

namespace fs = std::filesystem;

TEST(ImportRendering, TheFileBrowserAndTheImportAndDeletePopupsAreDrawn) {
    const fs::path home = fs::temp_directory_path() / ("songroad-import-rendering-home-" + std::to_string(::getpid()));
    fs::remove_all(home);
    for (const char* folder : {"Downloads", "Music", "Podcasts and radio shows recorded"}) fs::create_directories(home / folder);
    for (const char* song : {"Morning Walk.mp3", "Rainy Afternoon in the Old Town (acoustic).mp3", "SUMMER.MP3"}) {
        std::ofstream(home / "Music" / song) << "ID3";
    }
    fs::create_directories(home / "Music" / "Live");
    StorageRoots::Set({home.string()});
    {
        rendertest::GameWindow window("import-rendering", "Empty");
        if (!window.open()) GTEST_SKIP() << "no offscreen window could be opened here";
        App& app = window.app();
        ASSERT_TRUE(window.StartEmpty());
        rendertest::RenderShots shots = window.Shots("import_");
        app.engine().scenes().RequestLoad("1.Home");
        ASSERT_TRUE(shots.StepUntil([] { return HomeController::Instance.alive(); }));
        shots.Seconds(1.0);
        popuplayer::ClearPopups();
        UISupport& ui = *UISupport::Instance;

        // The player's folder, then a folder of songs.
        ui.PrepareShowFileSelector(0.0f);
        shots.Seconds(1.0);
        ASSERT_TRUE(FileSelector::Instance);
        shots.CapturePicture("browser_home");
        PlayerData::Instance->SetCurrentFolderPath((home / "Music").string());
        FileSelector::Instance->LoadFolder();
        shots.Steps(3);
        shots.CapturePicture("browser_folder");

        // The import popup for a picked MP3, before and while it copies.
        FileSelector::Instance->selectedSong = "Rainy Afternoon in the Old Town (acoustic).mp3";
        FileSelector::Instance->selectedSongPath = (home / "Music" / FileSelector::Instance->selectedSong).string();
        ui.ShowPopup(std::string(UISupport::POPUP_IMPORT_MUSIC), 0.0f);
        shots.Seconds(1.0);
        shots.CapturePicture("import_popup");
        popuplayer::ClearPopups();
        FileSelector::Instance->HideUI();
        shots.Seconds(0.6);

        // The delete popup of a song row.
        GSetting::SelectedId = SongItemData::GetIndexByLevel(1);
        ui.ShowPopup(std::string(UISupport::POPUP_DELETE_SONG), 0.0f);
        shots.Seconds(1.0);
        shots.CapturePicture("delete_popup");
    }
    StorageRoots::Set({});
    fs::remove_all(home);
}

} // namespace

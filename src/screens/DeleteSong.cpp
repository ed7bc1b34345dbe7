#include "screens/DeleteSong.h"

#include <filesystem>
#include <system_error>

#include "core/GSetting.h"
#include "core/SoundKey.h"
#include "data/SongItemData.h"
#include "platform/engine/Debug.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "screens/FileObject.h"
#include "screens/HomeController.h"
#include "services/UIParts.h"
#include "services/UISupport.h"

void DeleteSong::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void DeleteSong::Init() {
    if (!instance) instance = this;
    SettingWindow();
    songName = UIParts::Find<Text>(*this, "Window/3.Name");
    btnDeleteSong = UIParts::Bind(*this, "Window/4.BtnDelete", [this] { BtnDeleteSong_Click(); });
    const Song* song = GSetting::SelectedSong();
    // With no song selected the path stays empty and the name is blank.
    path_ = song ? song->Path : std::string();
    UIParts::SetText(songName, song ? FileObject::Shorten(song->Name, nameLength) : std::string());
    ShowPopup();
}

void DeleteSong::BtnDeleteSong_Click() {
    if (isClosing()) return;
    UIParts::ClickSound(SoundKey::CLICK);
    const Song* song = GSetting::SelectedSong();
    // The catalogue may have been rebuilt since the popup opened: only the row it named goes.
    if (!song || song->Path != path_) {
        Debug::LogWarning("DeleteSong: the selected song is no longer at its place in the catalogue");
        Close();
        return;
    }
    const std::string folder = UISupport::GetPersistentPath() + "Songs/";
    for (const char* ext : {".mp3", ".rthm"}) {
        // With an error code, a file that is missing or cannot be removed does not throw, and the
        // row is still deleted. Level 12 gives "12.mp3" and "12.rthm".
        std::error_code ec;
        std::filesystem::remove(folder + std::to_string(song->Level) + ext, ec);
    }
    // The row goes before the save and the home list's rebuild, which follow it.
    GSetting::ListSong.erase(GSetting::ListSong.begin() + GSetting::SelectedId);
    if (SongItemData* data = SongItemData::Instance.get()) data->SaveData();
    if (HomeController* home = HomeController::Instance.get()) home->LoadSong(true);
    Close();
}

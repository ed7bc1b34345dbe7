/*
 * Runs the popup from setup to dismissal: Init fills the window, wires its buttons and starts the
 * snow, and either button's handler stops the snow before closing.
 */
#include "economy/UnlockEventSong.h"

#include "core/GSetting.h"
#include "economy/NoteEventUI.h"
#include "platform/engine/GameObject.h"
#include "services/SceneWindow.h"
#include "services/UIParts.h"
#include "services/WindowLinks.h"

void UnlockEventSong::Init() {
    SettingWindow();
    ShowSong();
    UIParts::Bind(*this, "Window/BtnPlay", [this] { BtnPlay_Click(); });
    UIParts::Bind(*this, "Window/0.BtnClose", [this] { BtnCloseSub_Click(); });
    SceneWindow::ShowSnow();
    ShowPopup();
}

void UnlockEventSong::BtnPlay_Click() {
    UIParts::ClickSound();
    WindowLinks::Call(WindowLinks::HomePlaySong, GSetting::NoteEventUnlockSong, true);
    // The event window may be gone or already on its way out; checking isClosing avoids closing it
    // a second time.
    if (NoteEventUI* events = NoteEventUI::instance.get(); events && !events->isClosing()) events->Close();
    SceneWindow::HideSnow();
    Close();
}

void UnlockEventSong::BtnCloseSub_Click() {
    SceneWindow::HideSnow();
    Close();
}

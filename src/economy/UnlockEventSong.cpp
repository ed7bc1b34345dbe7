#include "economy/UnlockEventSong.h"

#include "core/GSetting.h"
#include "economy/NoteEventUI.h"
#include "platform/engine/GameObject.h"
#include "screens/FlatEffect.h"
#include "screens/HomeController.h"
#include "screens/UIParts.h"

void UnlockEventSong::Init() {
    SettingWindow();
    ShowSong();
    UIParts::Bind(*this, "Window/BtnPlay", [this] { BtnPlay_Click(); });
    UIParts::Bind(*this, "Window/0.BtnClose", [this] { BtnCloseSub_Click(); });
    ShowSnow(true);
    ShowPopup();
}

void UnlockEventSong::ShowSnow(bool on) {
    if (FlatEffect* effect = FlatEffect::Instance.get()) UIParts::Show(effect->snowDrop, on);
}

void UnlockEventSong::BtnPlay_Click() {
    UIParts::ClickSound();
    if (HomeController* home = HomeController::Instance.get()) home->PlaySong(GSetting::NoteEventUnlockSong, true);
    if (NoteEventUI* events = NoteEventUI::instance.get(); events && !events->isClosing()) events->Close();
    ShowSnow(false);
    Close();
}

void UnlockEventSong::BtnCloseSub_Click() {
    ShowSnow(false);
    Close();
}

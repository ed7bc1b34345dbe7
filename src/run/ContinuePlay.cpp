#include "run/ContinuePlay.h"

#include "platform/engine/GameObject.h"

void ContinuePlay::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void ContinuePlay::Init() {
    if (!instance) instance = this;
    SettingWindow();
    ShowPopup();
}

void ContinuePlay::ShowWindow(float seconds) {
    (void)seconds;
    if (GameObject* win = window.get()) win->SetActive(true);
}

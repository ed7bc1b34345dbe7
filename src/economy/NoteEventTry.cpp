/*
 * Runs a popup that invites the player into the music event: Init fills in the song, wires both
 * buttons, shows the window and starts darkening the backdrop. Joining closes the popup and opens
 * the event window, while closing it during a run also loads the home scene. Once the backdrop is
 * fully dark in the game scene, god mode is switched off.
 */
#include "economy/NoteEventTry.h"

#include <algorithm>

#include "core/GSetting.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"
#include "services/UIParts.h"
#include "services/UISupport.h"

namespace {

bool InGameScene() { return SceneManager::activeSceneName() == UISupport::SCENE_GAME; }

} // namespace

void NoteEventTry::Init() {
    SettingWindow();
    // A window on its way out gives way to the new one.
    if (!instance || instance->isClosing() || instance->gameObject().isDestroying()) instance = this;
    ShowSong();
    UIParts::Bind(*this, "Window/BtnJoinEvent", [this] { BtnJoinEvent_Click(); });
    UIParts::Bind(*this, "Window/0.BtnClose", [this] { BtnCloseSub_Click(); });
    ShowPopup();
    background_ = StartSequence(ShowBackground(moveTime));
}

void NoteEventTry::OnDestroy() {
    // An older popup destroyed after a newer one took over must not wipe the newer one's
    // registration.
    if (instance.get() == this) instance.reset();
}

void NoteEventTry::BtnJoinEvent_Click() {
    moveTime = 0.2f;
    Close();
    if (UISupport* ui = UISupport::Instance.get()) ui->ShowPopup(std::string(UISupport::POPUP_NOTE_EVENT_UI));
}

void NoteEventTry::BtnCloseSub_Click() {
    moveTime = 0.2f;
    Close();
    if (InGameScene()) {
        if (UISupport* ui = UISupport::Instance.get()) ui->LoadLevel(std::string(UISupport::SCENE_HOME));
    }
}

Sequence NoteEventTry::ShowBackground(float timer) {
    for (float t = 0.0f;;) {
        // A timer of zero or less jumps straight to the end, which also avoids dividing by zero.
        // With timer 0.2 and a 0.05 s frame, t grows by 0.25 and the alpha by 0.225.
        t = timer > 0.0f ? std::min(1.0f, t + Time::deltaTime() / timer) : 1.0f;
        if (Image* image = Backdrop()) image->SetColor({0.0f, 0.0f, 0.0f, t >= 1.0f ? 0.9f : 0.9f * t});
        if (t >= 1.0f) break;
        co_await NextFrame();
    }
    if (InGameScene()) GSetting::IsGodMode = false;
}

Sequence NoteEventTry::HideBackground(float timer) {
    for (float t = 0.0f;;) {
        t = timer > 0.0f ? std::min(1.0f, t + Time::deltaTime() / timer) : 1.0f;
        if (Image* image = Backdrop()) image->SetColor({0.0f, 0.0f, 0.0f, t >= 1.0f ? 0.0f : 0.9f * (1.0f - t)});
        if (t >= 1.0f) co_return;
        co_await NextFrame();
    }
}

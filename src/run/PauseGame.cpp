/*
 * Runs the pause popup: Init ties three buttons to two handlers, and both handlers lower the
 * isPausePopupShow flag that Init raised before they close the window. The active scene decides
 * the rest. Away from home, resume may restart the run and exit leads back to the home scene; at
 * home, exit quits the app.
 */
#include "run/PauseGame.h"

#include "core/SoundKey.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/Button.h"
#include "run/GameController.h"
#include "services/SoundManager.h"
#include "services/UISupport.h"

namespace {

// A path that finds no object, or an object with no Button, gives an empty handle and adds no
// listener. The handler comes as a member pointer, so two buttons can share one.
Handle<Button> Bind(PopupUI& popup, const char* path, void (PauseGame::*click)(), PauseGame& self) {
    Transform* found = popup.transform().Find(path);
    Button* button = found ? found->gameObject().GetComponent<Button>() : nullptr;
    if (button) button->onClick.AddListener(self, [&self, click] { (self.*click)(); });
    return Handle<Button>(button);
}

// At home: the home scene is the active one.
bool AtHome() { return SceneManager::activeSceneName() == UISupport::SCENE_HOME; }

} // namespace

void PauseGame::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void PauseGame::Init() {
    if (!instance) instance = this;
    hasBtnClose = false;
    SettingWindow();
    btnResume = Bind(*this, "Window/BtnResume", &PauseGame::BtnResume_Click, *this);
    btnExit = Bind(*this, "Window/BtnExit", &PauseGame::BtnExit_Click, *this);
    btnClose = Bind(*this, "Window/0.BtnClose", &PauseGame::BtnResume_Click, *this);
    ShowPopup();
    if (UISupport* ui = UISupport::Instance.get()) ui->isPausePopupShow = true;
}

void PauseGame::BtnResume_Click() {
    // A second tap while the window is closing stops here, so the run is not resumed twice.
    if (isClosing()) return;
    if (SoundManager* sound = SoundManager::instance.get()) sound->Play(SoundKey::CLICK);
    UISupport* ui = UISupport::Instance.get();
    if (ui) ui->isPausePopupShow = false;
    // The back key's handler sets isNeedGameResume when it stops a run; without that flag, closing
    // the popup restarts nothing.
    if (!AtHome() && GameController::Instance && ui && ui->isNeedGameResume) ui->Resume();
    Close();
}

void PauseGame::BtnExit_Click() {
    if (isClosing()) return;
    if (SoundManager* sound = SoundManager::instance.get()) sound->Play(SoundKey::CLICK);
    UISupport* ui = UISupport::Instance.get();
    if (ui) ui->isPausePopupShow = false;
    if (AtHome()) {
        Debug::Log("Quit App");
        Application::Quit();
    } else {
        if (GameController* game = GameController::Instance.get()) game->ResetValue();
        if (ui) ui->LoadLevel(std::string(UISupport::SCENE_HOME));
    }
    Close();
}

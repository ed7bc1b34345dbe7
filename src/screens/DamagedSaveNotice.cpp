#include "screens/DamagedSaveNotice.h"

#include "data/LocalizationManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "services/UISupport.h"

void DamagedSaveNotice::Update() {
    // Start-up makes the screen service and reads the language table after the store is opened:
    // the notice waits until start-up has handed over.
    UISupport* ui = UISupport::Instance.get();
    const std::string scene = SceneManager::activeSceneName();
    if (!ui || !LocalizationManager::instance || scene == "Splash" || scene == "0.Init") return;
    const std::string text = LocalizationManager::GetString("SAVE_DAMAGED");
    ui->ShowNoticeMessage(text);
    Debug::Log("Notice shown: " + text);
    Destroy(gameObject());
}

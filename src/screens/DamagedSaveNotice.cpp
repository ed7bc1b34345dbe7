#include "screens/DamagedSaveNotice.h"

#include "data/LocalizationManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "screens/UISupport.h"

void DamagedSaveNotice::Update() {
    const std::string text = LocalizationManager::GetString("SAVE_DAMAGED");
    if (UISupport* ui = UISupport::Instance.get()) {
        ui->ShowNoticeMessage(text);
        Debug::Log("Notice shown: " + text);
    } else {
        Debug::LogWarning("Notice (no screen service): " + text);
    }
    Destroy(gameObject());
}

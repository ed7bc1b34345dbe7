#include "screens/DamagedSaveNotice.h"

#include "data/LocalizationManager.h"
#include "platform/engine/GameObject.h"
#include "screens/UISupport.h"

void DamagedSaveNotice::Update() {
    UISupport* ui = UISupport::Instance.get();
    if (!ui) return;
    ui->ShowNoticeMessage(LocalizationManager::GetString("SAVE_DAMAGED"));
    Destroy(gameObject());
}

#include "screens/ForceUpdate.h"

#include "data/RemoteCfg.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabNode.h"
#include "platform/services/SystemLinks.h"
#include "platform/ui/Button.h"
#include "services/UIParts.h"
#include "services/UISupport.h"

namespace {

void ShowHeader(bool on) {
    if (UISupport* ui = UISupport::Instance.get()) {
        if (GameObject* header = ui->header.get()) header->SetActive(on);
    }
}

} // namespace

void ForceUpdate::Load(const PrefabNode& node, Resolver& resolver) {
    PopupUI::Load(node, resolver);
    storeAddress = node.GetString("storeAddress", storeAddress);
}

void ForceUpdate::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void ForceUpdate::Init() {
    if (!instance) instance = this;
    hasBtnClose = false;
    SettingWindow();
    btnUpdate = UIParts::Bind(*this, "Window/BtnUpdate", [this] { BtnUpdate_Click(); });
    btnCloseSub = UIParts::Bind(*this, "Window/BtnClose", [this] { BtnCloseSub_Click(); });
    ShowHeader(false);
    const int mode = RemoteCfg::GetInt(RemoteKey::ForceUpdate);
    // Mode 1 shows the close button and mode 2 hides it; with another value it stays as the
    // template has it.
    if (Button* close = btnCloseSub.get()) {
        if (mode == 1) close->gameObject().SetActive(true);
        if (mode == 2) close->gameObject().SetActive(false);
    }
    ShowPopup();
}

void ForceUpdate::BtnUpdate_Click() {
    UIParts::ClickSound();
    ShowHeader(true);
    SystemLinks::OpenAddress(storeAddress);
}

void ForceUpdate::BtnCloseSub_Click() {
    // A further click while the popup is already closing is ignored.
    if (isClosing()) return;
    UIParts::ClickSound();
    ShowHeader(true);
    Close();
}

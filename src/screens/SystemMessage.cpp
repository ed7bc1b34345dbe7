/*
 * Shows a message in a popup and puts the same text on the clipboard on request. Init and
 * ShowMessage both write shown_ beside the label, so the copy works even when the label was not
 * found.
 */
#include "screens/SystemMessage.h"

#include "core/SoundKey.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/services/SystemLinks.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/SoundManager.h"
#include "services/UIParts.h"

void SystemMessage::OnDestroy() {
    // A later message never took instance, so its end must not clear the first one's.
    if (instance.get() == this) instance = nullptr;
}

void SystemMessage::Init(const std::string& message) {
    if (!instance) instance = this;
    hasBtnClose = false;
    SettingWindow();
    lbMessage = UIParts::Find<Text>(*this, "Window/Message");
    btnCloseSub = UIParts::Bind(*this, "Window/BtnClose", [this] {
        // A second click during the closing does nothing, not even a sound.
        if (isClosing()) return;
        UIParts::ClickSound();
        Close();
    });
    btnCopy = UIParts::Bind(*this, "Window/BtnCopy", [this] { BtnCopy_Click(); });
    shown_ = message;
    if (Text* text = lbMessage.get()) text->SetText(message);
    ShowPopup();
}

void SystemMessage::ShowMessage(const std::string& mess) {
    Debug::Log(mess);
    shown_ = mess;
    if (Text* text = lbMessage.get()) text->SetText(mess);
}

void SystemMessage::BtnCopy_Click() {
    SystemLinks::CopyToClipboard(shown_);
    if (Button* copy = btnCopy.get()) copy->gameObject().SetActive(false);
}

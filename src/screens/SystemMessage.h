#pragma once
#include <string>

#include "services/PopupUI.h"

class Button;
class Text;

// A message with a copy button that puts the shown text on the system clipboard (for a player to
// paste into a support request). Opened by UISupport.ShowSystemMessage.
class SystemMessage : public PopupUI {
public:
    static inline Handle<SystemMessage> instance;

    Handle<Text> lbMessage;
    Handle<Button> btnCloseSub;
    Handle<Button> btnCopy;

    void OnDestroy() override;
    void Init(const std::string& message);
    void ShowMessage(const std::string& mess);
    void BtnCopy_Click();
    const std::string& shownText() const { return shown_; }

private:
    std::string shown_;
};

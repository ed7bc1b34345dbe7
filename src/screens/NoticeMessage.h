#pragma once
#include <string>

#include "services/NoticeMessageId.h"
#include "services/PopupUI.h"

class Button;
class Text;

// The notice: one message, by id (its localized text) or as a free text, and a close button that
// also repairs what caused it. After a download, disk or chart failure it takes the player home,
// so the next start of the song fetches its files again. Opened by UISupport.ShowNoticeMessage.
class NoticeMessage : public PopupUI {
public:
    static inline Handle<NoticeMessage> instance;

    NoticeMessageId messageId = NoticeMessageId::NONE;
    Handle<Text> lbMessage;
    Handle<Button> btnCloseSub;

    void OnDestroy() override;

    void Init();
    void ShowMessage(NoticeMessageId id);
    void ShowMessage(const std::string& mess);
    void BtnCloseSub_Click();
    const std::string& shownText() const { return shown_; }

private:
    std::string shown_;
};

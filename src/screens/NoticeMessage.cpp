/*
 * Shows one message and, when it is closed, chooses the follow-up from what was shown. Init must
 * run before ShowMessage, since it finds the label and blanks it. Each ShowMessage overload
 * records both messageId and shown_, and BtnCloseSub_Click decides by the id first, falling back
 * to comparing the text when the id is NONE.
 */
#include "screens/NoticeMessage.h"

#include <array>

#include "core/GSetting.h"
#include "core/SoundKey.h"
#include "data/LocalizationManager.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "run/ContinuePlay.h"
#include "services/SoundManager.h"
#include "screens/FileSelector.h"
#include "screens/HomeController.h"
#include "services/UISupport.h"

namespace {

// Matches whole texts in the language current at the time of the call, so a notice made before a
// language change no longer matches.
bool IsLocalized(const std::string& text, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        if (text == LocalizationManager::GetString(key)) return true;
    }
    return false;
}

} // namespace

void NoticeMessage::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void NoticeMessage::Init() {
    if (!instance) instance = this;
    SettingWindow();
    if (Transform* label = transform().Find("Window/2.Message")) lbMessage = label->gameObject().GetComponent<Text>();
    if (Text* text = lbMessage.get()) text->SetText("");
    if (Transform* close = transform().Find("Window/0.BtnClose")) {
        btnCloseSub = close->gameObject().GetComponent<Button>();
        // The listener is registered with this popup as its owner.
        if (Button* button = btnCloseSub.get()) button->onClick.AddListener(*this, [this] { BtnCloseSub_Click(); });
    }
    ShowPopup();
}

void NoticeMessage::ShowMessage(NoticeMessageId id) {
    messageId = id;
    shown_ = LocalizationManager::GetString(ToName(id));
    if (Text* text = lbMessage.get()) text->SetText(shown_);
}

void NoticeMessage::ShowMessage(const std::string& mess) {
    // NONE marks a free text and sends the close button to the text comparison; an id left from an
    // earlier message would win over the text.
    messageId = NoticeMessageId::NONE;
    shown_ = mess;
    if (Text* text = lbMessage.get()) text->SetText(shown_);
}

void NoticeMessage::BtnCloseSub_Click() {
    // A second press while the popup is closing would otherwise repeat the scene load or the
    // return to the continue window.
    if (isClosing()) return;
    if (SoundManager* sound = SoundManager::instance.get()) sound->Play(SoundKey::CLICK);
    ContinuePlay* revive = ContinuePlay::instance.get();
    UISupport* ui = UISupport::Instance.get();
    switch (messageId) {
    case NoticeMessageId::NOT_ENOUGH_LIVE:
        Close();
        if (GSetting::IsNeedShowTreasureShop && ui) ui->LoadLevel(std::string(UISupport::SCENE_HOME));
        return;
    case NoticeMessageId::NOT_ENOUGH_DIAMON:
        // When the notice came up over the continue window, that window is shown again and the
        // background is left on; otherwise this is a plain close.
        if (revive) {
            revive->ShowWindow(moveTime);
            revive->isShowNotice = false;
            CloseWithoutDisableBackground();
        } else {
            Close();
        }
        return;
    case NoticeMessageId::NONE: break;
    default: Close(); return;
    }
    // A free text: the comparison is with the texts of the current language.
    if (shown_ == "IMPORT FILE DONE!") {
        if (FileSelector* browser = FileSelector::Instance.get()) browser->HideUI();
        if (HomeController* home = HomeController::Instance.get()) home->BtnHome_Click();
        Close();
    } else if (IsLocalized(shown_, {"REWARD_VIDEO_UNAVAILABLE", "REWARD_VIDEO_SKIP"}) ||
               shown_.find("VideoError:") != std::string::npos) {
        // Reached by the two localized video texts, matched whole, or by "VideoError:" anywhere in
        // the text, so whatever detail follows it does not matter.
        if (revive) revive->isContinueClick = false;
        Close();
    } else if (IsLocalized(shown_, {"DOWNLOAD_ERROR", "DISK_FULL", "READ_ERROR"})) {
        // InitController's disk-full notice arrives here too, as a free text, which is why it is
        // held back until start-up has handed over.
        if (ui) {
            if (Image* loading = ui->TutorialBackground.get()) loading->gameObject().SetActive(false);
            ui->LoadLevel(std::string(UISupport::SCENE_HOME));
        }
        Close();
    } else {
        Close();
    }
}

/*
 * Fills the hooks through which the services reach the screens, so that the services need not
 * include screen headers. RegisterScreenLinks stores popup types, notice openers, a back-key
 * answer and a set of callbacks in UISupport and WindowLinks. The callbacks hold no window: those
 * that need the home look it up when called and do nothing, or answer false, when there is none.
 */
#include "screens/ScreenLinks.h"

#include <string>

#include "data/SongItemData.h"
#include "screens/ChooseLanguage.h"
#include "screens/Credit.h"
#include "screens/DeleteSong.h"
#include "screens/FileObject.h"
#include "screens/FileSelector.h"
#include "screens/ForceUpdate.h"
#include "screens/HomeController.h"
#include "screens/ImportMusic.h"
#include "screens/NoticeMessage.h"
#include "screens/ScreenShot.h"
#include "screens/SystemMessage.h"
#include "services/UISupport.h"
#include "services/WindowLinks.h"

namespace {

using Answer = UISupport::BackKeyAnswer;

// A side panel of the home screen goes back to the home panel, together with the home windows
// that close on the same press.
Answer HomePanelBackKey(UISupport&) {
    HomeController* home = HomeController::Instance.get();
    // Pass means this slot did not use the press: there is no home screen, or its home panel is
    // already in the centre.
    if (!home || home->currentCenter.get() == home->homeTrans.get()) return Answer::Pass;
    home->BtnHome_Click();
    return Answer::Closed;
}

// A notice by its id or its text; false when the popup holds no notice.
template <class Message>
bool OpenNotice(GameObject& popup, const Message& message) {
    NoticeMessage* notice = popup.GetComponent<NoticeMessage>();
    if (!notice) return false;
    // Init has to come first: it finds the label and blanks it, so a message set earlier would be
    // lost.
    notice->Init();
    notice->ShowMessage(message);
    return true;
}

} // namespace

void RegisterScreenLinks() {
    UISupport::RegisterPopup<DeleteSong>(UISupport::POPUP_DELETE_SONG, UISupport::OpensAtHome);
    UISupport::RegisterPopup<ChooseLanguage>(UISupport::POPUP_CHOOSE_LANGUAGE, UISupport::OpensAtHome);
    UISupport::RegisterPopup<Credit>(UISupport::POPUP_CREDIT, UISupport::OpensAnywhere);
    UISupport::RegisterPopup<ImportMusic>(UISupport::POPUP_IMPORT_MUSIC, UISupport::OpensAtHome);
    UISupport::RegisterPopup<ForceUpdate>(UISupport::POPUP_FORCE_UPDATE, UISupport::OpensAnywhere);
    // The template argument picks the ShowMessage overload: an id is localized and kept for the
    // close button, a string is shown as it stands with the id NONE.
    UISupport::openers.noticeById = OpenNotice<NoticeMessageId>;
    UISupport::openers.noticeText = OpenNotice<std::string>;
    UISupport::openers.systemMessage = [](GameObject& popup, const std::string& text) {
        // A popup without the component is silently left alone, whereas the notice openers report
        // false.
        if (SystemMessage* window = popup.GetComponent<SystemMessage>()) window->Init(text);
    };
    UISupport::SetBackKey(UISupport::BackKeySlot::HomePanel, HomePanelBackKey);

    WindowLinks::ShareScreenshot = [](const std::string& subject, const std::string& text) { ScreenShot::Get().ShareScreenshot(subject, text); };
    WindowLinks::IsNoticeShowing = [] { return NoticeMessage::instance.alive(); };
    WindowLinks::HomePlaySong = [](const std::string& songPath, bool isWasteLive) {
        if (HomeController* home = HomeController::Instance.get()) home->PlaySong(songPath, isWasteLive);
    };
    WindowLinks::HomeCheckAchievementClaim = [] {
        if (HomeController* home = HomeController::Instance.get()) home->CheckHasAchivementClaim();
    };
    WindowLinks::HomeReloadSongs = [](bool withChallenge) {
        HomeController* home = HomeController::Instance.get();
        if (!home) return;
        // The song data is loaded again before the home rebuilds its list from it; the other way
        // round the list would show the old data. Without a home neither step runs.
        if (SongItemData* songs = SongItemData::Instance.get()) songs->LoadData();
        home->LoadSong(true);
        if (withChallenge) home->LoadChallenge();
    };
    WindowLinks::HomeShowsShop = [] {
        const HomeController* home = HomeController::Instance.get();
        // The middle test matters: if currentCenter and shopTrans were both empty, their null
        // pointers would compare equal and the shop would seem to be showing.
        return home && home->currentCenter && home->currentCenter.get() == home->shopTrans.get();
    };
    WindowLinks::RecycleFileRows = [] { FileSelector::RecycleAll(); };
    WindowLinks::OpenFileSelector = [] { FileSelector::Open(); };
    WindowLinks::IsFileRow = [](GameObject& row) { return row.GetComponent<FileObject>() != nullptr; };
    WindowLinks::InitFileRow = [](GameObject& row, const FileObjectItem& item) {
        if (FileObject* file = row.GetComponent<FileObject>()) file->Init(item);
    };
    // Both copy results go to static functions with the destination path, so no popup has to be
    // captured here and ImportMusic can tell its MP3 from its chart by that path.
    WindowLinks::CopyDone = [](const std::string& path) { ImportMusic::OnCopyDone(path); };
    WindowLinks::CopyFailed = [](const std::string& path) { ImportMusic::OnCopyFailed(path); };
}

#include "screens/ContentMode.h"

#include <string>

#include "core/GSetting.h"
#include "data/SongItemData.h"
#include "platform/engine/Debug.h"
#include "screens/HomeController.h"
#include "services/UISupport.h"

namespace ContentMode {

bool Tap(int& count) {
    if (GSetting::IsRelease) return false;
    if (count > 4) {
        count = 0;
        return true;
    }
    ++count;
    return false;
}

void CountTap(int& count) {
    if (count > 4) {
        count = 0;
        return;
    }
    Debug::Log("count: " + std::to_string(count));
    ++count;
}

void Switch(float& timer, bool& counting) {
    if (GSetting::IsRelease) return;
    if (!GSetting::IsUseContentTool) {
        if (UISupport* ui = UISupport::Instance.get()) ui->ShowOverlay();
        timer = 0.0f;
        counting = true;
        return;
    }
    // The song table read as at start (a damaged or missing table gives the packaged one, so the
    // list is never left half read), then the list shown again from the top.
    GSetting::IsUseContentTool = false;
    if (SongItemData* songs = SongItemData::Instance.get()) songs->LoadData();
    if (HomeController* home = HomeController::Instance.get()) {
        home->LoadSong(true);
        home->BtnHome_Click();
    }
}

void Wait(float& timer, bool& counting, float deltaTime) {
    if (!counting) return;
    timer += deltaTime;
    if (timer <= TimeOut) return;
    counting = false;
    timer = 0.0f;
    if (UISupport* ui = UISupport::Instance.get()) {
        ui->HideOverlay();
        ui->ShowNoticeMessage(std::string(TimeOutNotice));
    }
}

} // namespace ContentMode

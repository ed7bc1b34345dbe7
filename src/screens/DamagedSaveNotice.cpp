#include "screens/DamagedSaveNotice.h"

#include "data/LocalizationManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "services/UISupport.h"

namespace {

// Seconds between two tries of a store that cannot save.
constexpr float kRetrySeconds = 5.0f;

} // namespace

void DamagedSaveNotice::Update() {
    if (PlayerPrefs::CannotSave()) {
        retryTimer_ += Time::unscaledDeltaTime();
        if (retryTimer_ >= kRetrySeconds) {
            retryTimer_ = 0.0f;
            PlayerPrefs::Save();
        }
    }
    // Start-up makes the screen service and reads the language table after the store is opened:
    // the notices wait until start-up has handed over.
    UISupport* ui = UISupport::Instance.get();
    const std::string scene = SceneManager::activeSceneName();
    if (!ui || !LocalizationManager::instance || scene == "Splash" || scene == "0.Init") return;
    auto tell = [ui](const char* key) {
        const std::string text = LocalizationManager::GetString(key);
        ui->ShowNoticeMessage(text);
        Debug::Log("Notice shown: " + text);
    };
    if (!toldDamaged_ && !PlayerPrefs::SetAsidePath().empty()) {
        toldDamaged_ = true;
        tell("SAVE_DAMAGED");
    } else if (!toldCannotSave_ && PlayerPrefs::CannotSave()) {
        toldCannotSave_ = true;
        tell("SAVE_FAILED");
    }
}

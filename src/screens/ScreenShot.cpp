/*
 * Captures the screen into a picture in the data folder and shares it once the file is on disk.
 * Both entry points ask for the capture and then start the same coroutine, which polls for the
 * file, hands it to the native share, shows the notice and counts the achievement. When the
 * capture call fails, nothing is shared or shown.
 */
#include "screens/ScreenShot.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/AchievementType.h"
#include "data/AchievementData.h"
#include "data/LocalizationManager.h"
#include "economy/FrameworkSocialManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/render/ScreenCapture.h"
#include "platform/services/WallClock.h"
#include "services/UISupport.h"

namespace fs = std::filesystem;

namespace {

std::string InDataFolder(const std::string& name) { return Application::persistentDataPath() + "/" + name; }

// The framework's native share; the desktop has no share sheet behind it, so the player is also
// told where the picture is. Nothing leaves the device.
void Share(const std::string& path, const std::string& text, const std::string& subject) {
    com::Norv::ZevizeZodud::SocialManager::Instance().ShareNative(path, text, subject, "", true);
    Debug::Log("Share screenshot " + path);
    if (UISupport* ui = UISupport::Instance.get()) ui->ShowNoticeMessage(LocalizationManager::GetString("SCREENSHOT_SAVED") + "\n" + path);
}

} // namespace

ScreenShot& ScreenShot::Get() {
    if (ScreenShot* shot = Instance.get()) return *shot;
    GameObject& object = GameObject::Create("ScreenShot");
    DontDestroyOnLoad(object);
    return object.AddComponent<ScreenShot>();
}

void ScreenShot::Awake() {
    if (!Instance) Instance = this;
}

void ScreenShot::OnDestroy() {
    // A second instance being destroyed must not clear the handle of the registered one.
    if (Instance.get() == this) Instance = nullptr;
}

std::string ScreenShot::DatedName(double localSeconds, const std::string& name) {
    using namespace std::chrono;
    // Floor, not truncation, keeps times before 1970 in the right second: -0.5 becomes -1 and
    // gives 31-12-1969_23-59-59_. The local seconds are read as if they were UTC, so no time zone
    // is applied a second time.
    const seconds total{static_cast<long long>(std::floor(localSeconds))};
    const sys_days day = floor<days>(sys_seconds{total});
    const year_month_day date{day};
    const hh_mm_ss time{total - day.time_since_epoch()};
    char text[160];
    std::snprintf(text, sizeof text, "%02u-%02u-%04d_%02lld-%02lld-%02lld_", static_cast<unsigned>(date.day()),
                  static_cast<unsigned>(date.month()), static_cast<int>(date.year()),
                  static_cast<long long>(time.hours().count()), static_cast<long long>(time.minutes().count()),
                  static_cast<long long>(time.seconds().count()));
    return text + name;
}

void ScreenShot::ShareScreenshot(const std::string& subject, const std::string& text) {
    const std::string path = InDataFolder(ScreenshotName);
    std::error_code ec;
    // The name is the same for each share, so a picture left from the last one would satisfy the
    // poll at once and be shared in place of the new one.
    fs::remove(path, ec);
    if (!ScreenCapture::CaptureScreenshot(ScreenshotName)) return;
    StartSequence(delayedShare(path, text, subject));
}

void ScreenShot::Screenshot() {
    width = Screen::width();
    height = Screen::height();
    const std::string name = DatedName(WallClock::Default().LocalSeconds(), ScreenshotName);
    if (!ScreenCapture::CaptureScreenshot(name)) return;
    StartSequence(delayedShare(InDataFolder(name), "Test text", "Test subject."));
}

// The strings are taken by value because the coroutine outlives the call that started it.
Sequence ScreenShot::delayedShare(std::string path, std::string text, std::string subject) {
    for (int attempt = 0;; ++attempt) {
        std::error_code ec;
        if (fs::exists(path, ec)) break;
        // With 100 waits of 0.05 s the share gives up after about 5 seconds. An error while
        // looking counts as not yet written.
        if (attempt >= pollLimit) {
            Debug::LogError("Screenshot: the capture " + path + " was never written");
            co_return;
        }
        co_await WaitForSeconds(pollInterval);
    }
    Share(path, text, subject);
    // Reached only when the file was found, so a capture that timed out is not counted.
    AchievementData::Add(AchievementType::SHARE_SONG);
}

void ScreenShot::Clear_SavedScreenShots() {
    std::error_code ec;
    // With ec given, a folder that cannot be opened yields an empty loop instead of an exception.
    for (const fs::directory_entry& entry : fs::directory_iterator(Application::persistentDataPath(), ec)) {
        std::error_code fileError;
        if (entry.path().extension() == ".png" && entry.is_regular_file(fileError)) fs::remove(entry.path(), fileError);
    }
}

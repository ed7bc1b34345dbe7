/*
 * Opens the developer's page and runs the native share as a sequence spread over frames.
 * ShareNative lets one share through at a time; _ShareNative captures the screen, waits for the
 * file, records the result in lastShare and then frees the way for the next.
 */
#include "economy/FrameworkSocialManager.h"

#include <filesystem>
#include <system_error>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SequenceWaits.h"
#include "platform/render/ScreenCapture.h"
#include "platform/services/SystemLinks.h"

namespace com::Norv::ZevizeZodud {

void SocialManager::Awake() {
    if (!transform().parent()) DontDestroyOnLoad(gameObject());
}

void SocialManager::OpenLinkPolicy() { SystemLinks::OpenAddress(settings.developerPage); }

void SocialManager::ShareNative(const std::string& filePath, const std::string& msg, const std::string& title,
                                const std::string& idAppShare, bool isShareScreen) {
    (void)filePath;
    (void)isShareScreen;
    if (_isProcessingShareNative) return;
    // Set before the sequence starts, so a second tap in the same frame is already ignored.
    _isProcessingShareNative = true;
    StartSequence(_ShareNative(msg, title, idAppShare));
}

// The texts are taken by value because the sequence goes on after ShareNative has returned, when
// references to the caller's strings could dangle.
Sequence SocialManager::_ShareNative(std::string msg, std::string title, std::string idAppShare) {
    co_await WaitForEndOfFrame();
    const std::filesystem::path folder = Application::temporaryCachePath();
    const std::filesystem::path file = folder / CaptureFileName;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    Debug::Log("IECaptureScreen filePath:" + file.string());
    // The capture is written as the next frame is drawn.
    if (ec || !ScreenCapture::CaptureScreenshotIn(folder, CaptureFileName)) {
        Debug::LogWarning("ShareNative: the screen could not be captured into " + file.string());
    }
    co_await WaitForEndOfFrame();
    lastShare.filePath = file.string();
    // An empty message or title is replaced by one built from the settings.
    lastShare.message =
        msg.empty() ? "Join with me and play " + settings.gameName + " at here " + settings.storeAddress : msg;
    lastShare.title = title.empty() ? settings.gameName : title;
    lastShare.idAppShare = std::move(idAppShare);
    ++sharesFinished;
    _isProcessingShareNative = false;
}

} // namespace com::Norv::ZevizeZodud

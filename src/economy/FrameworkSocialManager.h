#pragma once
#include <string>

#include "core/SingletonMono.h"
#include "platform/engine/Sequence.h"

namespace com::Norv::ZevizeZodud {

// The maker framework's social manager: the store's rating page, the developer's page and the
// native share. The rating page opens nothing; the developer's page goes to the system's browser
// through the platform's address opener; a share captures the screen and composes its message and
// title, and no share sheet is opened. The settings page, the rate prompt, the forced update, the
// achievement window and the screenshot share reach it through Instance().
class SocialManager : public SingletonMono<SocialManager> {
public:
    // The framework's social settings.
    struct Settings {
        std::string gameName = "Songroad";
        std::string storeAddress = "https://songroad.example/store";
        std::string developerPage = "https://songroad.example/developer";
    };
    // What the last finished share carried (a share sheet would be handed these).
    struct Share {
        std::string filePath;
        std::string message;
        std::string title;
        std::string idAppShare;
    };

    static constexpr const char* CaptureFileName = "CaptureScreen.png";

    Settings settings;
    bool _isProcessingShareNative = false;
    Share lastShare;
    int sharesFinished = 0;

    void Awake() override;

    void OpenRateGame() {}
    void OpenLinkPolicy();
    // Ignored while an earlier share is in progress.
    void ShareNative(const std::string& filePath, const std::string& msg, const std::string& title,
                     const std::string& idAppShare, bool isShareScreen);

private:
    Sequence _ShareNative(std::string msg, std::string title, std::string idAppShare);
};

} // namespace com::Norv::ZevizeZodud

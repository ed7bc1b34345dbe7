#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

// The screen capture and its share: the result screen's share button writes the screen into
// "screenshot.png" in the data folder and hands that file to the framework's native share
// (SocialManager); on the desktop the picture stays in the data folder and a notice tells where. Every file it writes stays
// directly in the data folder under a name without ":" or "/". Kept across scenes on an object of
// its own, made on first use.
class ScreenShot : public Component {
public:
    static inline Handle<ScreenShot> Instance;

    // How often the share looks for the written picture, and how long it waits for it at most.
    static constexpr float pollInterval = 0.05f;
    static constexpr int pollLimit = 100;

    std::string ScreenshotName = "screenshot.png";
    int width = 0;
    int height = 0;

    // The one instance, made (and kept) when there is none.
    static ScreenShot& Get();

    void Awake() override;
    void OnDestroy() override;

    void ShareScreenshot(const std::string& subject, const std::string& text);
    void Screenshot();
    // Deletes every "*.png" directly in the data folder.
    void Clear_SavedScreenShots();

    // The dated name of a capture by pixels: "dd-MM-yyyy_HH-mm-ss_" + name, from naive local seconds.
    static std::string DatedName(double localSeconds, const std::string& name);

private:
    Sequence delayedShare(std::string path, std::string text, std::string subject);
};

#pragma once
#include <filesystem>
#include <string>
#include <string_view>

// The engine's screen capture: game code asks for the screen to be written to a PNG in the persistent
// data folder, and the file appears once the frame has been drawn (the scene walker hands the request
// to the renderer before the frame ends). The app makes one beside its renderer.
class ScreenCapture {
public:
    ScreenCapture();
    ~ScreenCapture();
    ScreenCapture(const ScreenCapture&) = delete;
    ScreenCapture& operator=(const ScreenCapture&) = delete;

    static ScreenCapture* Current();

    // Asks for the current frame as `fileName` in the persistent data folder. A name that would leave the
    // folder, or a call with no capture service, is refused with a log line. A later request in the same
    // frame replaces an earlier one.
    static bool CaptureScreenshot(std::string_view fileName);
    // The same into `folder` (which must exist) instead of the persistent data folder.
    static bool CaptureScreenshotIn(const std::filesystem::path& folder, std::string_view fileName);

    // The request waiting for the end of the frame, taken (empty when none).
    std::filesystem::path TakePending();
    bool HasPending() const { return !pending_.empty(); }

private:
    std::filesystem::path pending_;
    ScreenCapture* previous_ = nullptr;
};

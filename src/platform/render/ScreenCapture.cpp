/*
 * Keeps at most one screenshot path, set by the static calls on the current instance and taken
 * once by whoever ends the frame. No pixels are touched here.
 */
#include "platform/render/ScreenCapture.h"

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"

namespace {
ScreenCapture* current = nullptr;
}

ScreenCapture::ScreenCapture() : previous_(current) { current = this; }

ScreenCapture::~ScreenCapture() { current = previous_; }

ScreenCapture* ScreenCapture::Current() { return current; }

bool ScreenCapture::CaptureScreenshot(std::string_view fileName) {
    return CaptureScreenshotIn(Application::persistentDataPath(), fileName);
}

bool ScreenCapture::CaptureScreenshotIn(const std::filesystem::path& folder, std::string_view fileName) {
    const std::filesystem::path name(fileName);
    bool inside = !name.empty() && name.is_relative();
    // A ".." anywhere refuses the name, even in "a/../b.png", which would end up inside the
    // folder.
    for (const auto& part : name)
        if (part == "..") inside = false;
    if (!inside) {
        Debug::LogError("CaptureScreenshot: refused file name \"" + std::string(fileName) + "\"");
        return false;
    }
    if (!current) {
        Debug::LogError("CaptureScreenshot: no screen capture in this run");
        return false;
    }
    current->pending_ = folder / name;
    return true;
}

std::filesystem::path ScreenCapture::TakePending() {
    std::filesystem::path taken = std::move(pending_);
    // A moved-from path has no guaranteed value, so it is cleared to make sure the request is not
    // taken twice.
    pending_.clear();
    return taken;
}

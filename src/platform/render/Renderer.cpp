#include "platform/render/Renderer.h"

#include "platform/engine/Debug.h"
#include "platform/render/ImageFile.h"

void Renderer::EndFrame() {
    if (pendingCapture_.empty()) return;
    const std::filesystem::path file = std::move(pendingCapture_);
    pendingCapture_.clear();
    if (CaptureFrame(file)) Debug::Log("Captured frame to " + file.string());
}

bool Renderer::CaptureFrame(const std::filesystem::path& file) {
    if (width_ <= 0 || height_ <= 0) {
        Debug::LogError("CaptureFrame: no frame has been drawn");
        return false;
    }
    return ImageFile::SavePng(file, width_, height_, ReadPixels(0, 0, width_, height_), true);
}

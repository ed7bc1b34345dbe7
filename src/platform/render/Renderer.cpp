#include "platform/render/Renderer.h"

#include "platform/engine/Debug.h"
#include "platform/render/ImageFile.h"

#include <cstdint>
#include <vector>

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
    std::vector<std::uint8_t> pixels = ReadPixels(0, 0, width_, height_);
    // The screen shows no transparency: surfaces that leave the framebuffer's alpha below 1 (a gate
    // tinted through its colour's alpha) would otherwise become holes in the picture.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return ImageFile::SavePng(file, width_, height_, pixels, true);
}

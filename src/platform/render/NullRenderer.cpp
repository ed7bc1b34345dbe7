/*
 * Does a frame's bookkeeping without a GPU. BeginFrame resets the counters and the draw list, each
 * Render call appends the items that survive culling in sorted order, and ReadPixels returns a
 * flat image of the last clear colour, which carries over between frames.
 */
#include "platform/render/NullRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/render/RenderCamera.h"
#include "platform/render/DrawSorter.h"
#include "platform/render/Mesh.h"

std::unique_ptr<Renderer> Renderer::CreateNull() { return std::make_unique<NullRenderer>(); }

void NullRenderer::BeginFrame(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    stats_ = {};
    drawn_.clear();
}

void NullRenderer::Render(const RenderCamera& camera, const RenderEnvironment&, std::span<const DrawItem> items) {
    ++stats_.cameras;
    // Cameras with other clear flags leave the earlier colour in place.
    if (camera.clearFlags == RenderCamera::ClearFlags::SolidColor || camera.clearFlags == RenderCamera::ClearFlags::Skybox)
        clear_ = camera.backgroundColor;
    const float vw = camera.viewportRect.z * static_cast<float>(width_);
    const float vh = camera.viewportRect.w * static_cast<float>(height_);
    // The aspect ratio comes from the camera's share of the frame: half the width of 1920 by 1080
    // gives 960 / 1080. A zero height falls back to 1 to avoid the division.
    const DrawSorter::Result sorted = DrawSorter::Sort(items, camera, vh > 0.0f ? vw / vh : 1.0f);
    stats_.itemsSubmitted += items.size();
    stats_.itemsCulled += sorted.culled;
    for (std::size_t i : sorted.order) {
        drawn_.push_back(items[i]);
        ++stats_.drawCalls;
        stats_.triangles += items[i].mesh->Data().TriangleCount();
    }
}

std::vector<std::uint8_t> NullRenderer::ReadPixels(int, int, int width, int height) {
    // A negative size counts as zero and yields an empty buffer.
    const std::size_t n = static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0);
    std::vector<std::uint8_t> rgba(n * 4);
    const auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    for (std::size_t i = 0; i < n; ++i) {
        rgba[i * 4] = byte(clear_.r);
        rgba[i * 4 + 1] = byte(clear_.g);
        rgba[i * 4 + 2] = byte(clear_.b);
        rgba[i * 4 + 3] = 255;
    }
    return rgba;
}

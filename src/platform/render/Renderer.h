#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/render/DrawItem.h"
#include "platform/render/RenderStats.h"

class RenderCamera;
struct RenderEnvironment;

// Draws lists of draw items for cameras into the current target: the GLES renderer into the window's
// GL context (made current by the app's window before it is created), the null renderer nowhere, for
// headless runs and tests. The app's main loop calls BeginFrame, Render once per camera in rising depth,
// then EndFrame before swapping; the rest of the engine never sees GL.
class Renderer {
public:
    virtual ~Renderer() = default;

    // Needs a current OpenGL ES 3 context; null (with the reason logged) when its shaders do not build.
    static std::unique_ptr<Renderer> CreateGles();
    static std::unique_ptr<Renderer> CreateNull();

    virtual bool IsNull() const = 0;
    // Starts a frame on a drawable of width x height pixels and clears the frame's statistics.
    virtual void BeginFrame(int width, int height) = 0;
    // Draws the items visible to `camera`: the camera's clear, the sky, then the sorted items.
    virtual void Render(const RenderCamera& camera, const RenderEnvironment& environment,
                        std::span<const DrawItem> items) = 0;
    // Ends the frame; a capture asked for with RequestCapture is written here, before the swap.
    void EndFrame();

    // RGBA8 of what has been drawn so far this frame, rows bottom first.
    virtual std::vector<std::uint8_t> ReadPixels(int x, int y, int width, int height) = 0;
    // Writes what has been drawn so far this frame as a PNG; false (logged) when it cannot be written.
    bool CaptureFrame(const std::filesystem::path& file);
    // Asks for the current frame to be written at EndFrame (a screenshot taken from game code mid-frame).
    void RequestCapture(const std::filesystem::path& file) { pendingCapture_ = file; }
    bool HasPendingCapture() const { return !pendingCapture_.empty(); }

    int Width() const { return width_; }
    int Height() const { return height_; }
    const RenderStats& Stats() const { return stats_; }

protected:
    int width_ = 0;
    int height_ = 0;
    RenderStats stats_;

private:
    std::filesystem::path pendingCapture_;
};

#pragma once
#include <vector>

#include "platform/render/Renderer.h"

// The renderer of headless runs and unit tests: draws nothing, but sorts and culls exactly as the GLES
// renderer does and remembers what it would have drawn, so tests can read the frame's draw order. Its
// "pixels" are the last clear colour, so a capture still writes a valid PNG of the frame's size.
class NullRenderer : public Renderer {
public:
    bool IsNull() const override { return true; }
    void BeginFrame(int width, int height) override;
    void Render(const RenderCamera& camera, const RenderEnvironment& environment, std::span<const DrawItem> items) override;
    std::vector<std::uint8_t> ReadPixels(int x, int y, int width, int height) override;

    // The items the frame's cameras drew, in drawing order, camera after camera.
    const std::vector<DrawItem>& DrawnItems() const { return drawn_; }

private:
    std::vector<DrawItem> drawn_;
    glm::vec4 clear_{0.0f, 0.0f, 0.0f, 1.0f};
};

#pragma once
#include <memory>

#include "platform/render/Renderer.h"

class Material;
class Mesh;
class Texture;

// The OpenGL ES 3.0 renderer: uploads meshes and textures on first use (and again when they change), draws
// the sorted items with the unlit, lit and particle shaders under fog and one light, and the six-sided sky.
// Made by Renderer::CreateGles once the window's context is current; destroy it before the context.
class GlesRenderer : public Renderer {
public:
    GlesRenderer();
    ~GlesRenderer() override;

    // Compiles the shaders; false (logged) when the context cannot build them.
    bool Initialize();

    bool IsNull() const override { return false; }
    void BeginFrame(int width, int height) override;
    void Render(const RenderCamera& camera, const RenderEnvironment& environment, std::span<const DrawItem> items) override;
    std::vector<std::uint8_t> ReadPixels(int x, int y, int width, int height) override;

private:
    struct State;
    std::unique_ptr<State> state_;
};

#pragma once
#include <string>

struct SDL_Window;

// An offscreen SDL window with an OpenGL ES 3 context for the render tests. With no display the
// offscreen video driver (Mesa, EGL) is used; where even that is missing, Open fails with the reason
// and the tests skip rather than fail.
class GlTestContext {
public:
    GlTestContext() = default;
    GlTestContext(const GlTestContext&) = delete;
    GlTestContext& operator=(const GlTestContext&) = delete;
    ~GlTestContext();

    bool Open(int width, int height, std::string& reason);
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

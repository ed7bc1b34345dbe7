#pragma once
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

// The desktop window with its OpenGL ES 3 context (portrait 9:16, resizable). The app polls its
// events into the engine's input each frame (mouse as the pointer, Escape as the back key) and
// presents each frame through it; the renderer draws into its context.
class Window {
public:
    // nullptr (and a log line) when no window or GLES 3 context can be had. width x height gives
    // the shape; the window opens at the largest size of that shape that fits, frame included,
    // the usable area of its display (without panels and docks), centred there; at width x height
    // when the display tells nothing.
    static std::unique_ptr<Window> Open(const std::string& title, int width, int height);

    struct Rect {
        int x = 0, y = 0, w = 0, h = 0;
        bool operator==(const Rect&) const = default;
    };
    struct Borders {
        int top = 0, left = 0, bottom = 0, right = 0;
    };
    // The client area of that placement: usable is the display's usable area, borders the window
    // manager's frame around the client area, aspect the wanted width / height.
    static Rect FitInto(Rect usable, Borders borders, int aspectWidth, int aspectHeight);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Feeds pointer, back key and size events into the engine; false once the window is closed.
    bool PollEvents();
    // Input focus changes since the last call, in order (true: gained).
    std::vector<bool> TakeFocusChanges() { return std::move(focusChanges_); }
    // The drawable size in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    // An empty frame: clears to the background colour (the renderer draws over it later).
    void Clear();
    void Present();

private:
    Window(SDL_Window* window, void* context);
    void UpdateSize();

    SDL_Window* window_;
    void* context_;
    int width_ = 0;
    int height_ = 0;
    float pointerScaleX_ = 1.0f;
    float pointerScaleY_ = 1.0f;
    std::vector<bool> focusChanges_;
    void (*clearColor_)(float, float, float, float) = nullptr;
    void (*clear_)(unsigned int) = nullptr;
};

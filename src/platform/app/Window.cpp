/*
 * Opens an SDL window with an OpenGL ES 3 context and carries its events into the engine's Input
 * and Screen. Open sizes and shows the window, makes the context and hands both to the
 * constructor; from then on the Window owns them and the video subsystem's reference. UpdateSize
 * keeps the drawable size and the pointer scales with which PollEvents maps mouse positions, so a
 * size event changes how the later events in the queue are mapped. Focus changes pile up until
 * TakeFocusChanges takes them.
 */
#include "platform/app/Window.h"

#include <algorithm>

#include <SDL.h>

#include "platform/engine/Debug.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"

namespace {

constexpr unsigned int kColorBufferBit = 0x00004000;  // GL_COLOR_BUFFER_BIT, without a GL header here

} // namespace

std::unique_ptr<Window> Window::Open(const std::string& title, int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Debug::LogError(std::string("No video: ") + SDL_GetError());
        return nullptr;
    }
    // SDL reads these when the window and context are created, so they must be set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // Opened hidden, so that the frame's size is known before it is placed.
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (!window) {
        Debug::LogError(std::string("No window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_Rect usable{};
    // A negative index means SDL could not tell the display; the first one is used then.
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
    const bool known = SDL_GetDisplayUsableBounds(display, &usable) == 0 && usable.w > 0 && usable.h > 0;
    const auto place = [&](Borders borders) {
        const Rect r = FitInto({usable.x, usable.y, usable.w, usable.h}, borders, width, height);
        SDL_SetWindowSize(window, r.w, r.h);
        SDL_SetWindowPosition(window, r.x, r.y);
    };
    if (known) place({});
    SDL_ShowWindow(window);
    // Some window managers tell the frame's size only once the window is shown: placed again then.
    Borders borders;
    SDL_PumpEvents();
    // Borders that are all zero would only repeat the placement made before the window was shown.
    if (known && SDL_GetWindowBordersSize(window, &borders.top, &borders.left, &borders.bottom, &borders.right) == 0 &&
        (borders.top | borders.left | borders.bottom | borders.right) != 0) {
        place(borders);
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        Debug::LogError(std::string("No OpenGL ES 3 context: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    // Asks that SDL_GL_SwapWindow wait for the display's refresh; a refusal is ignored, so frame
    // pacing must not rely on it.
    SDL_GL_SetSwapInterval(1);
    return std::unique_ptr<Window>(new Window(window, context));
}

Window::Rect Window::FitInto(Rect usable, Borders borders, int aspectWidth, int aspectHeight) {
    const int roomW = std::max(1, usable.w - borders.left - borders.right);
    const int roomH = std::max(1, usable.h - borders.top - borders.bottom);
    const int aw = std::max(1, aspectWidth);
    const int ah = std::max(1, aspectHeight);
    // The largest client area of the shape, in whole pixels, limited by the height or the width.
    int h = roomH;
    // For 9:16 in a room of 1920 x 1040, w is 1040 * 9 / 16 = 585 and fits, leaving x at 667. In a
    // room 500 wide it does not, so w becomes 500 and h 500 * 16 / 9 = 888. The product is taken
    // in long long so that it cannot overflow int.
    int w = static_cast<int>(static_cast<long long>(h) * aw / ah);
    if (w > roomW) {
        w = roomW;
        h = static_cast<int>(static_cast<long long>(w) * ah / aw);
    }
    // The division rounds down and can reach 0 in a tiny room: 1 * 9 / 16.
    w = std::max(1, w);
    h = std::max(1, h);
    const int x = usable.x + borders.left + (roomW - w) / 2;
    const int y = usable.y + borders.top + (roomH - h) / 2;
    return {x, y, w, h};
}

Window::Window(SDL_Window* window, void* context) : window_(window), context_(context) {
    // The lookup needs a current context, which SDL_GL_CreateContext has just made. Either pointer
    // may come back null; Clear then does nothing.
    clearColor_ = reinterpret_cast<void (*)(float, float, float, float)>(SDL_GL_GetProcAddress("glClearColor"));
    clear_ = reinterpret_cast<void (*)(unsigned int)>(SDL_GL_GetProcAddress("glClear"));
    UpdateSize();
}

Window::~Window() {
    // Undoes Open in reverse: the context goes before its window, and the video subsystem last.
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::UpdateSize() {
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GL_GetDrawableSize(window_, &pw, &ph);
    width_ = pw > 0 ? pw : w;
    height_ = ph > 0 ? ph : h;
    // On a high-density display the two sizes differ: a 540 x 960 window with a 1080 x 1920
    // drawable gives a scale of 2, and PollEvents turns a click at (100, 200) into (200, 1920 -
    // 400) = (200, 1520).
    pointerScaleX_ = w > 0 ? static_cast<float>(width_) / static_cast<float>(w) : 1.0f;
    pointerScaleY_ = h > 0 ? static_cast<float>(height_) / static_cast<float>(h) : 1.0f;
    Screen::SetSize(width_, height_);
}

bool Window::PollEvents() {
    bool open = true;
    SDL_Event e;
    // Window pixels, origin top left, to drawable pixels with the origin at the bottom left.
    auto at = [&](int x, int y) {
        return glm::vec2(static_cast<float>(x) * pointerScaleX_,
                         static_cast<float>(height_) - static_cast<float>(y) * pointerScaleY_);
    };
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        // The loop goes on after a quit, so events queued behind it still reach the engine.
        case SDL_QUIT: open = false; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSize();
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focusChanges_.push_back(true);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focusChanges_.push_back(false);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) Input::Push({Input::Event::Type::PointerDown, at(e.button.x, e.button.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) Input::Push({Input::Event::Type::PointerUp, at(e.button.x, e.button.y)});
            break;
        case SDL_MOUSEMOTION: Input::Push({Input::Event::Type::PointerMove, at(e.motion.x, e.motion.y)}); break;
        case SDL_KEYDOWN:
            // Key repeats are skipped, so holding the key down gives a single Back.
            if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) {
                Input::Push({Input::Event::Type::Back, {}});
            }
            break;
        default: break;
        }
    }
    return open;
}

void Window::Clear() {
    if (clearColor_ && clear_) {
        clearColor_(0.0f, 0.0f, 0.0f, 1.0f);
        clear_(kColorBufferBit);
    }
}

void Window::Present() { SDL_GL_SwapWindow(window_); }

#pragma once
#include <glm/vec4.hpp>

// The screen (window or virtual canvas) size in pixels, as game code reads it. The app sets it
// from the window or the headless default (1080 x 1920).
class Screen {
public:
    struct State {
        int width = 1080;
        int height = 1920;
        // The part of the screen free of cut-outs, in pixels; y is how far a notch reaches down
        // from the top. A desktop window has none.
        glm::vec4 safeArea{0.0f};  // x, y, width, height; a zero size means the whole screen
    };
    static int width();
    static int height();
    static void SetSize(int width, int height);
    // The safe area as x, y, width, height (the whole screen unless set).
    static glm::vec4 safeArea();
    static void SetSafeArea(glm::vec4 area);
};

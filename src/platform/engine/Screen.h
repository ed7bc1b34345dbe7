#pragma once

// The screen (window or virtual canvas) size in pixels, as game code reads it. The app sets it
// from the window or the headless default (1080 x 1920).
class Screen {
public:
    struct State {
        int width = 1080;
        int height = 1920;
    };
    static int width();
    static int height();
    static void SetSize(int width, int height);
};

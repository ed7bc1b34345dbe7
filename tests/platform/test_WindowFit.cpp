// Where the desktop window opens: the largest 9:16 client area that fits the display's usable
// area with the window's frame, centred in it.
#include <gtest/gtest.h>

#include "platform/app/Window.h"

namespace {

struct FitCase {
    const char* name;
    Window::Rect usable;
    Window::Borders borders;
    Window::Rect expected;
};

class WindowFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(WindowFit, OpensAtTheLargestPortraitSizeThatFitsCentred) {
    const FitCase& c = GetParam();
    const Window::Rect r = Window::FitInto(c.usable, c.borders, 540, 960);
    EXPECT_EQ(r, c.expected) << r.x << "," << r.y << " " << r.w << "x" << r.h;
    // The frame stays inside the usable area.
    EXPECT_GE(r.y - c.borders.top, c.usable.y);
    EXPECT_LE(r.y + r.h + c.borders.bottom, c.usable.y + c.usable.h);
    EXPECT_GE(r.x - c.borders.left, c.usable.x);
    EXPECT_LE(r.x + r.w + c.borders.right, c.usable.x + c.usable.w);
}

INSTANTIATE_TEST_SUITE_P(
    Displays, WindowFit,
    ::testing::Values(
        // A 1280 x 800 screen with a 28-pixel top panel and a 30-pixel title bar: 742 high.
        FitCase{"Laptop", {0, 28, 1280, 772}, {30, 0, 0, 0}, {431, 58, 417, 742}},
        FitCase{"FullHdNoFrame", {0, 0, 1920, 1080}, {}, {656, 0, 607, 1080}},
        // A display to the right of another, with a dock at the bottom.
        FitCase{"SecondDisplay", {1920, 0, 1080, 1860}, {24, 2, 2, 2}, {1944, 24, 1031, 1834}},
        // Narrow and tall: the width limits, centred vertically.
        FitCase{"PortraitPhoneLike", {0, 0, 400, 1200}, {}, {0, 244, 400, 711}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

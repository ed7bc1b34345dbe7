/*
 * Checks how anchors, pivots, offsets and size combine into a rectangle's world corners, and that
 * the result follows the canvas when the screen changes shape. Canvas coordinates have their
 * origin at the centre with y upwards, so a 1080 x 1920 canvas runs from (-540, -960) to (540,
 * 960). The tests set a rectangle through the preset helpers, the plain setters or a JSON
 * template, then compare its corners or size with values worked out by hand. After a screen change
 * a frame has to run before anything is measured.
 */
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "core/RectTransformExtensions.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Prefab.h"
#include "platform/ui/RegisterUIComponents.h"

namespace {

using uitest::CanvasFixture;

struct Screen_ {
    const char* name;
    int width;
    int height;
};

// Centre of the rectangle's world corners.
glm::vec2 Centre(const RectTransform& rt) {
    // Corners 0 and 2 are diagonal opposites, so their mean is the centre whatever the pivot is.
    const auto c = rt.GetWorldCorners();
    return glm::vec2(c[0] + c[2]) * 0.5f;
}

class ScreenLayout : public ::testing::TestWithParam<Screen_> {};

// A 100 x 60 rectangle placed with each preset at offset (30, -40) on screens of three shapes:
// point anchors sit at their corner or edge of the canvas, stretched axes span it.
TEST_P(ScreenLayout, PresetsPlaceRectanglesAgainstTheCanvasEdges) {
    const Screen_ s = GetParam();
    // This test builds its own engine and canvas instead of using CanvasFixture, because the
    // screen size comes from the parameter.
    Engine engine;
    Screen::SetSize(s.width, s.height);
    GameObject& canvasObject = GameObject::Create("Canvas");
    canvasObject.AddComponent<Canvas>();
    engine.Frame(uitest::kFrame);
    // The canvas is 1920 units high on every screen here and its width follows the aspect ratio:
    // 1536 x 2048 gives 1440, and 1080 x 2340 gives about 886.
    const float w = 1920.0f * static_cast<float>(s.width) / static_cast<float>(s.height);
    const float h = 1920.0f;
    EXPECT_FLOAT_EQ(RectTransform::Of(canvasObject).size().x, w);

    struct Case {
        AnchorPresets preset;
        glm::vec2 centre;  // expected, in canvas units
        glm::vec2 size;
    };
    const float l = -w / 2, r = w / 2, t = h / 2, b = -h / 2;
    // On a stretched axis the size delta is added to the canvas length instead of being the size
    // itself, so a delta of 60 gives a height of 1920 + 60 = 1980.
    const Case cases[] = {
        {AnchorPresets::TopLeft, {l + 30, t - 40}, {100, 60}},
        {AnchorPresets::TopCenter, {30, t - 40}, {100, 60}},
        {AnchorPresets::TopRight, {r + 30, t - 40}, {100, 60}},
        {AnchorPresets::MiddleLeft, {l + 30, -40}, {100, 60}},
        {AnchorPresets::MiddleCenter, {30, -40}, {100, 60}},
        {AnchorPresets::MiddleRight, {r + 30, -40}, {100, 60}},
        {AnchorPresets::BottomLeft, {l + 30, b - 40}, {100, 60}},
        {AnchorPresets::BottonCenter, {30, b - 40}, {100, 60}},
        {AnchorPresets::BottomRight, {r + 30, b - 40}, {100, 60}},
        {AnchorPresets::BottomStretch, {30, -40}, {100, 60}},
        {AnchorPresets::VertStretchLeft, {l + 30, -40}, {100, h + 60}},
        {AnchorPresets::VertStretchRight, {r + 30, -40}, {100, h + 60}},
        {AnchorPresets::VertStretchCenter, {30, -40}, {100, h + 60}},
        {AnchorPresets::HorStretchTop, {30, t - 40}, {w + 100, 60}},
        {AnchorPresets::HorStretchMiddle, {30, -40}, {w + 100, 60}},
        {AnchorPresets::HorStretchBottom, {30, b - 40}, {w + 100, 60}},
        {AnchorPresets::StretchAll, {30, -40}, {w + 100, h + 60}},
    };
    for (const Case& c : cases) {
        // Failures print the preset's enum value, as the loop would otherwise not show which case
        // broke.
        SCOPED_TRACE(static_cast<int>(c.preset));
        GameObject& o = GameObject::Create("R", &canvasObject.transform());
        RectTransform& rt = RectTransform::Of(o);
        rt.SetSizeDelta({100, 60});
        RectTransformExtensions::SetAnchor(rt, c.preset, 30, -40);
        EXPECT_EQ(rt.anchoredPosition(), glm::vec2(30, -40));
        const glm::vec2 centre = Centre(rt);
        EXPECT_NEAR(centre.x, c.centre.x, 1e-3f);
        EXPECT_NEAR(centre.y, c.centre.y, 1e-3f);
        EXPECT_NEAR(rt.size().x, c.size.x, 1e-3f);
        EXPECT_NEAR(rt.size().y, c.size.y, 1e-3f);
    }
}

// The names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores; that is why 19.5 is written 19_5.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayout,
                         ::testing::Values(Screen_{"16x9", 1080, 1920}, Screen_{"19_5x9", 1080, 2340}, Screen_{"4x3", 1536, 2048}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CanvasFixture, PivotsPlaceTheRectangleAroundItsPosition) {
    const struct {
        PivotPresets preset;
        glm::vec2 min;  // bottom-left corner of a 100 x 60 rectangle at (0, 0)
    } cases[] = {{PivotPresets::TopLeft, {0, -60}},     {PivotPresets::TopCenter, {-50, -60}}, {PivotPresets::TopRight, {-100, -60}},
                 {PivotPresets::MiddleLeft, {0, -30}},  {PivotPresets::MiddleCenter, {-50, -30}},
                 {PivotPresets::MiddleRight, {-100, -30}}, {PivotPresets::BottomLeft, {0, 0}},
                 {PivotPresets::BottomCenter, {-50, 0}}, {PivotPresets::BottomRight, {-100, 0}}};
    for (const auto& c : cases) {
        RectTransform& rt = Rect("P", {100, 60});
        // Changing the pivot moves the rectangle, not its anchored position. With TopRight the
        // pivot is (1, 1), so the bottom-left corner lands at (0 - 100, 0 - 60).
        RectTransformExtensions::SetPivot(rt, c.preset);
        const auto corners = rt.GetWorldCorners();
        EXPECT_EQ(glm::vec2(corners[0]), c.min) << static_cast<int>(c.preset);
        EXPECT_EQ(rt.anchoredPosition(), glm::vec2(0.0f));
    }
}

// The screen turns from 16:9 to 4:3: a header pinned to the top right keeps its margin, because its
// anchored position stays while the canvas widens.
TEST_F(CanvasFixture, AnchoredPositionsHoldWhenTheCanvasChangesSize) {
    RectTransform& header = Rect("Header", {200, 100});
    // The offset of -100 equals half the header's width, so its right edge touches the canvas
    // edge: 540 - 100 + 100 = 540.
    RectTransformExtensions::SetAnchor(header, AnchorPresets::TopRight, -100, -50);
    RectTransform& stretched = Rect("Back", {0, 0});
    RectTransformExtensions::SetAnchor(stretched, AnchorPresets::StretchAll);
    // On stretched anchors a delta of -40 leaves a margin of 20 on each side.
    stretched.SetSizeDelta({-40, -40});
    Frames(1);
    EXPECT_NEAR(header.GetWorldCorners()[2].x, 540.0f, 1e-3f);

    Screen::SetSize(1536, 2048);
    Frames(1);
    // The 4:3 canvas is 1440 wide, so its right edge, and the header's with it, moves from 540 to
    // 720.
    EXPECT_NEAR(header.GetWorldCorners()[2].x, 720.0f, 1e-3f);
    EXPECT_NEAR(header.GetWorldCorners()[2].y, 960.0f, 1e-3f);
    EXPECT_EQ(header.anchoredPosition(), glm::vec2(-100, -50));
    // 1440 - 40 = 1400 wide and centred, which puts the left edge at -700.
    EXPECT_NEAR(stretched.size().x, 1440.0f - 40.0f, 1e-3f);
    EXPECT_NEAR(stretched.GetWorldCorners()[0].x, -700.0f, 1e-3f);
}

TEST_F(CanvasFixture, OffsetsAndAnchorsKeepTheirRelations) {
    RectTransform& rt = Rect("R", {100, 100});
    rt.SetAnchors({0, 0}, {1, 1});
    // With full-stretch anchors the offsets are the distances of the bottom-left and top-right
    // corners from the parent's, so a negative maximum is an inset. Both are read back after both
    // are set, which shows that setting one does not disturb the other.
    rt.SetOffsetMin({10, 20});
    rt.SetOffsetMax({-30, -40});
    EXPECT_EQ(rt.offsetMin(), glm::vec2(10, 20));
    EXPECT_EQ(rt.offsetMax(), glm::vec2(-30, -40));
    // Width loses 10 + 30 and height loses 20 + 40, giving 1040 x 1860.
    EXPECT_EQ(rt.size(), glm::vec2(1080 - 40, 1920 - 60));
    const auto c = rt.GetWorldCorners();
    EXPECT_EQ(glm::vec2(c[0]), glm::vec2(-540 + 10, -960 + 20));
    EXPECT_EQ(glm::vec2(c[2]), glm::vec2(540 - 30, 960 - 40));

    // A tween writing the local position moves the anchored position with it.
    const glm::vec2 before = rt.anchoredPosition();
    rt.transform().SetLocalPosition(rt.transform().localPosition() + glm::vec3(5, 0, 0));
    EXPECT_EQ(rt.anchoredPosition(), before + glm::vec2(5, 0));
}

TEST_F(CanvasFixture, TemplatesGiveRectanglesAndStretchToTheParent) {
    RegisterUIComponents(engine.registry());
    auto prefab = Prefab::Parse(R"({"name": "Popup", "rect": {"stretch": true},
        "children": [{"name": "Window", "rect": {"size": [900, 620], "anchoredPosition": [0, 100]},
            "children": [{"name": "0.BtnClose", "rect": {"anchorMin": [1, 1], "anchorMax": [1, 1], "size": [120, 120],
                                                      "anchoredPosition": [-60, -60], "scale": 0.5}}]}]})", "Popup");
    ASSERT_TRUE(prefab);
    GameObject* popup = prefab->Instantiate(&canvasObject->transform());
    ASSERT_TRUE(popup);
    // "stretch" makes the popup fill its parent, which is the whole canvas here.
    EXPECT_EQ(RectTransform::Of(*popup).size(), glm::vec2(1080, 1920));
    // The slash separates levels of the hierarchy, while the dot is simply part of the child's
    // name.
    auto* close = popup->transform().Find("Window/0.BtnClose");
    ASSERT_TRUE(close);
    RectTransform& rt = RectTransform::Of(close->gameObject());
    EXPECT_EQ(rt.anchoredPosition(), glm::vec2(-60, -60));
    EXPECT_EQ(close->localScale(), glm::vec3(0.5f));
    // Window top-right corner is (450, 410); the button's centre sits 60 in from it.
    const auto c = rt.GetWorldCorners();
    // The scale of 0.5 shrinks the button to 60 x 60 around its centre pivot, so its corners run
    // from (360, 320) to (420, 380) and the centre does not move.
    EXPECT_EQ(glm::vec2(c[0] + c[2]) * 0.5f, glm::vec2(390, 350));
}

} // namespace

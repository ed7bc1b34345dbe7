#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderCamera.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/RenderEnvironment.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RegisterUIComponents.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMesh.h"
#include "platform/ui/UIRenderer.h"
#include "render/GlTestContext.h"

namespace {

// A small popup as the screens build theirs: a sliced window, a title, a list of the language
// names in a masked scroll view, two buttons and a close button.
constexpr const char* kPopup = R"({
  "name": "Sample", "rect": {"stretch": true},
  "components": [{"type": "Image", "color": [0, 0, 0, 0.5]}],
  "children": [
    {"name": "Window", "rect": {"size": [900, 1300]},
     "components": [{"type": "Image", "sprite": "ui/bg_popup", "sliced": true, "color": [0.95, 0.93, 0.88, 1]}],
     "children": [
       {"name": "1.Title", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [-80, 120], "anchoredPosition": [0, -40]},
        "components": [{"type": "Text", "text": "Choose a language", "size": 64, "bold": true, "alignment": "MiddleCenter", "color": [0.2, 0.2, 0.3, 1]}]},
       {"name": "0.BtnClose", "rect": {"anchorMin": [1, 1], "anchorMax": [1, 1], "size": [110, 110], "anchoredPosition": [-20, -20]},
        "components": [{"type": "Image", "sprite": "ui/btn_close"}, {"type": "Button"}]},
       {"name": "List", "rect": {"size": [780, 800], "anchoredPosition": [0, 30]},
        "components": [{"type": "Image", "sprite": "ui/rounded_rect", "sliced": true, "color": [0.85, 0.83, 0.78, 1]},
                       {"type": "Mask"}, {"type": "ScrollRect", "content": "@Window/List/Content"}],
        "children": [
          {"name": "Content", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 0]},
           "components": [{"type": "VerticalLayoutGroup", "spacing": 12, "padding": [16, 16, 16, 16], "fitHeight": true}]}]},
       {"name": "BtnCancel", "rect": {"size": [360, 140], "anchoredPosition": [-200, -520]},
        "components": [{"type": "Image", "sprite": "ui/btn_green", "sliced": true, "color": [0.9, 0.4, 0.35, 1]}, {"type": "Button"}],
        "children": [{"name": "Label", "rect": {"stretch": true}, "components": [{"type": "Text", "text": "Cancel", "size": 56, "alignment": "MiddleCenter"}]}]},
       {"name": "BtnOk", "rect": {"size": [360, 140], "anchoredPosition": [200, -520]},
        "components": [{"type": "Image", "sprite": "ui/btn_green", "sliced": true, "color": [0.3, 0.75, 0.4, 1]}, {"type": "Button"}],
        "children": [{"name": "Label", "rect": {"stretch": true}, "components": [{"type": "Text", "text": "OK", "size": 56, "alignment": "MiddleCenter"}]}]}
     ]}
  ]})";

constexpr const char* kRow = R"({"name": "Row", "rect": {"size": [0, 110]},
  "components": [{"type": "Image", "sprite": "ui/rounded_rect", "sliced": true, "color": [1, 1, 1, 1]}],
  "children": [{"name": "Name", "rect": {"stretch": true, "offsetMin": [30, 0], "offsetMax": [-30, 0]},
                "components": [{"type": "Text", "size": 48, "alignment": "MiddleLeft", "color": [0.15, 0.15, 0.2, 1]}]}]})";

glm::vec4 Pixel(Renderer& r, int x, int y) {
    const auto p = r.ReadPixels(x, y, 1, 1);
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

TEST(UIRendering, ASmallPopupDrawsWithItsTextsButtonsAndMaskedList) {
    GlTestContext context;
    std::string reason;
    if (!context.Open(540, 960, reason)) GTEST_SKIP() << "offscreen OpenGL ES is not available here: " << reason;
    auto renderer = Renderer::CreateGles();
    ASSERT_NE(renderer, nullptr);

    Engine engine;
    Screen::SetSize(context.Width(), context.Height());
    engine.resources().SetRoot(std::string(SONGROAD_SOURCE_DIR) + "/assets");
    RegisterUIComponents(engine.registry());
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    auto popup = Prefab::Parse(kPopup, "Sample");
    auto row = Prefab::Parse(kRow, "Row");
    ASSERT_TRUE(popup && row);
    GameObject* window = popup->Instantiate(&canvas.transform());
    ASSERT_TRUE(window);
    Transform* content = window->transform().Find("Window/List/Content");
    ASSERT_TRUE(content);
    for (const char* name : {"English", "Español", "Français", "Deutsch", "한국어", "Pусский", "日本人", "Português",
                             "Tiếng Việt", "Bahasa Indonesia", "简体中文", "漢語", "ไทย", "বাংলা", "Türk"}) {
        GameObject* r = row->Instantiate(content);
        r->transform().Find("Name")->gameObject().GetComponent<Text>()->SetText(name);
    }
    engine.Frame(1.0 / 60.0);

    UIRenderer ui;
    renderer->BeginFrame(context.Width(), context.Height());
    RenderCamera clear;
    clear.clearFlags = RenderCamera::ClearFlags::SolidColor;
    clear.backgroundColor = {0.1f, 0.3f, 0.5f, 1.0f};
    renderer->Render(clear, RenderEnvironment{}, {});
    ui.Render(engine, *renderer, context.Width(), context.Height());
    // The rows scrolled out of the list are not drawn at all: 15 rows of two graphics, 7 in view.
    EXPECT_GT(ui.stats().graphics, 20u);
    EXPECT_LT(ui.stats().graphics, 30u);
    // Neighbouring graphics that share the atlas go in one draw.
    EXPECT_LT(ui.stats().batches, ui.stats().graphics);

    // Pixels at 0.5 screen pixel per canvas unit, origin at the centre (270, 480).
    const glm::vec4 dimmed = Pixel(*renderer, 10, 10);  // the half-black backdrop over the clear colour
    EXPECT_NEAR(dimmed.b, 0.25f, 0.03f);
    const glm::vec4 windowColour = Pixel(*renderer, 270 - 215, 480);  // inside the window, left of the list
    EXPECT_NEAR(windowColour.r, 0.95f, 0.03f);
    const glm::vec4 ok = Pixel(*renderer, 270 + 100 + 60, 480 - 260);  // right part of the OK button
    EXPECT_GT(ok.g, ok.r + 0.2f);
    // The list shows the rows that fit; the 15 rows are taller than its 800 units, and below its
    // bottom edge (canvas y -370) the window shows again, not a row.
    const glm::vec4 belowList = Pixel(*renderer, 270, 480 - 195);
    EXPECT_NEAR(belowList.r, 0.95f, 0.03f);
    EXPECT_NEAR(belowList.b, 0.88f, 0.03f);
    const glm::vec4 inRow = Pixel(*renderer, 270 + 150, 480 + 200 - 15 + 8);  // right part of the first row
    EXPECT_GT(inRow.b, 0.95f);
    // The title has ink in it: dark pixels along its middle line.
    int ink = 0;
    const auto title = renderer->ReadPixels(60, 480 + 275, 420, 1);
    for (std::size_t i = 0; i < title.size(); i += 4) ink += title[i] < 120 ? 1 : 0;
    EXPECT_GT(ink, 20);

    const std::filesystem::path png = std::filesystem::path(SONGROAD_BIN_DIR) / "ui-popup.png";
    EXPECT_TRUE(renderer->CaptureFrame(png));
    renderer->EndFrame();
    std::printf("popup written to %s\n", png.c_str());

    // Scrolled to the end, the last row (Türk) is inside the list.
    window->transform().Find("Window/List")->gameObject().GetComponent<ScrollRect>()->SetVerticalNormalizedPosition(0.0f);
    engine.Frame(1.0 / 60.0);
    renderer->BeginFrame(context.Width(), context.Height());
    renderer->Render(clear, RenderEnvironment{}, {});
    ui.Render(engine, *renderer, context.Width(), context.Height());
    EXPECT_TRUE(renderer->CaptureFrame(std::filesystem::path(SONGROAD_BIN_DIR) / "ui-popup-scrolled.png"));
    renderer->EndFrame();
}

// A text in the 3D world is drawn by the scene's camera like any surface.
TEST(UIRendering, AWorldTextShowsInTheCamerasView) {
    GlTestContext context;
    std::string reason;
    if (!context.Open(160, 90, reason)) GTEST_SKIP() << "offscreen OpenGL ES is not available here: " << reason;
    auto renderer = Renderer::CreateGles();
    ASSERT_NE(renderer, nullptr);
    Engine engine;
    GameObject& cameraObject = GameObject::Create("Camera");
    cameraObject.transform().SetPosition({0, 0, -5});
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.view.clearFlags = RenderCamera::ClearFlags::SolidColor;
    camera.view.backgroundColor = {0, 0, 0, 1};
    GameObject& label = GameObject::Create("Score");
    TextMesh& text = label.AddComponent<TextMesh>();
    text.SetText("+88");
    text.SetCharacterSize(2.0f);
    text.SetColor({1, 1, 0, 1});
    engine.Frame(1.0 / 60.0);
    renderer->BeginFrame(context.Width(), context.Height());
    SceneRenderer::RenderFrame(engine, *renderer, context.Width(), context.Height());
    const auto pixels = renderer->ReadPixels(0, 0, context.Width(), context.Height());
    int yellow = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4) yellow += pixels[i] > 200 && pixels[i + 1] > 200 && pixels[i + 2] < 60 ? 1 : 0;
    EXPECT_GT(yellow, 100);
    EXPECT_TRUE(renderer->CaptureFrame(std::filesystem::path(SONGROAD_BIN_DIR) / "ui-world-text.png"));
    renderer->EndFrame();
}

} // namespace

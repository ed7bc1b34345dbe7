/*
 * Sends taps, presses and drags at canvas positions and checks which control receives them. The
 * Pointer tests build buttons whose listeners write their names into clicks, so the list shows
 * both who was hit and how often. They cover drawing order, masks, canvas groups, overlays, and
 * the handover from a button press to a scroll drag. The DriverTap tests load whole scenes through
 * TestDriver and tap by object path instead of position.
 */
#include "platform/ui/UIRaycaster.h"

#include <gtest/gtest.h>

#include <functional>

#include "UITestSupport.h"
#include "platform/app/TestDriver.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Mask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Toggle.h"

namespace {

using uitest::CanvasFixture;

class Pointer : public CanvasFixture {
protected:
    Button& MakeButton(const std::string& name, glm::vec2 size, glm::vec2 at, Transform* parent = nullptr) {
        Image& image = Panel(name, size, at, parent);
        Button& b = image.gameObject().AddComponent<Button>();
        // The name is captured by value because the listener outlives this call, and clicks is
        // reached through the fixture.
        b.onClick.AddListener([this, name] { clicks.push_back(name); });
        return b;
    }
    std::vector<std::string> clicks;
};

// Two overlapping buttons: the later sibling is drawn on top and takes the tap, unless it is made
// to stand out of the pointer's way; then the one below gets it.
TEST_F(Pointer, TheTopmostTargetTakesTheTapUnlessItStandsAside) {
    struct Case {
        const char* name;
        std::function<void(Button& top)> change;
        const char* expected;
    };
    const Case cases[] = {
        {"as is", [](Button&) {}, "Top"},
        {"inactive", [](Button& b) { b.gameObject().SetActive(false); }, "Below"},
        {"scale 0", [](Button& b) { b.transform().SetLocalScale(glm::vec3(0, 1, 1)); }, "Below"},
        {"not a raycast target", [](Button& b) { b.GetComponent<Image>()->SetRaycastTarget(false); }, "Below"},
        {"group lets the pointer through",
         [](Button& b) { b.gameObject().AddComponent<CanvasGroup>().SetBlocksRaycasts(false); }, "Below"},
        {"parent at scale 0", [](Button& b) { b.transform().parent()->SetLocalScale(glm::vec3(0.0f)); }, "Below"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Button& below = MakeButton("Below", {300, 300}, {0, 0});
        // The holder has no image, so it takes no taps itself. It gives the last case a parent
        // that can be scaled to 0 without touching the canvas or the button below.
        RectTransform& holder = Rect("Holder", {1080, 1920});
        Button& top = MakeButton("Top", {300, 300}, {100, 100}, &holder.transform());
        c.change(top);
        clicks.clear();
        // Below spans -150 to 150 on both axes and Top spans -50 to 250, so (120, 120) lies inside
        // both.
        Tap({120, 120});
        EXPECT_EQ(clicks, std::vector<std::string>{c.expected});
        // Both trees are removed and a frame passes, so that no button of this case can take the
        // next one's tap.
        EngineObject::Destroy(below.gameObject());
        EngineObject::Destroy(holder.gameObject());
        Frames(1);
    }
}

TEST_F(Pointer, AnOverlayOnALaterCanvasBlocksEverythingBelow) {
    MakeButton("Play", {300, 300}, {0, 0});
    GameObject& overlayCanvas = GameObject::Create("Overlay");
    overlayCanvas.AddComponent<Canvas>().SetSortOrder(10);
    // The panel's colour is fully transparent, yet it still stops the tap: being hit does not
    // depend on being visible.
    Panel("Block", {4000, 4000}, {0, 0}, &overlayCanvas.transform()).SetColor({0, 0, 0, 0});
    Tap({0, 0});
    EXPECT_TRUE(clicks.empty());
    overlayCanvas.SetActive(false);
    Tap({0, 0});
    EXPECT_EQ(clicks, std::vector<std::string>{"Play"});
}

TEST_F(Pointer, AClickNeedsPressAndReleaseOnTheSameInteractableButton) {
    Button& a = MakeButton("A", {200, 200}, {-300, 0});
    MakeButton("B", {200, 200}, {300, 0});
    Down({-300, 0});
    Up({300, 0});
    EXPECT_TRUE(clicks.empty());
    // The press is forgotten on release even when it ends on another button.
    EXPECT_EQ(EventSystem::Instance->pressed(), nullptr);

    a.SetInteractable(false);
    Tap({-300, 0});
    EXPECT_TRUE(clicks.empty());
    a.SetInteractable(true);
    // Here the button's own flag is on again and only the group forbids it, so the two switches
    // are tested apart.
    a.gameObject().AddComponent<CanvasGroup>().SetInteractable(false);
    Tap({-300, 0});
    EXPECT_TRUE(clicks.empty());
    a.GetComponent<CanvasGroup>()->SetInteractable(true);
    // A text on the button is hit, and the press goes up to the button.
    Panel("Label", {100, 50}, {0, 0}, &a.transform());
    Tap({-300, 0});
    // A single entry also confirms that none of the earlier taps on A was delivered late.
    EXPECT_EQ(clicks, std::vector<std::string>{"A"});
}

TEST_F(Pointer, PressedButtonsAreTintedUntilReleased) {
    Button& b = MakeButton("B", {200, 200}, {0, 0});
    Down({0, 0});
    EXPECT_TRUE(b.isPressed());
    EXPECT_EQ(b.GetComponent<Image>()->tint(), b.pressedColor);
    Up({0, 0});
    EXPECT_EQ(b.GetComponent<Image>()->tint(), b.normalColor);
}

TEST_F(Pointer, MasksClipWhatThePointerCanReach) {
    Image& view = Panel("View", {400, 400}, {0, 0});
    view.gameObject().AddComponent<Mask>();
    // The row spans y 150 to 350 and the view ends at 200. The tap at 300 is therefore on the row
    // but clipped, while 180 is inside both.
    MakeButton("Row", {400, 200}, {0, 250}, &view.transform());  // half inside the view
    Tap({0, 300});                                              // outside the view
    EXPECT_TRUE(clicks.empty());
    Tap({0, 180});
    EXPECT_EQ(clicks, std::vector<std::string>{"Row"});
}

TEST_F(Pointer, ADragThatStartsOnAButtonInAScrollViewScrollsAndCancelsTheClick) {
    Image& view = Panel("View", {600, 600}, {0, 0});
    view.gameObject().AddComponent<Mask>();
    ScrollRect& scroll = view.gameObject().AddComponent<ScrollRect>();
    RectTransform& content = Rect("Content", {600, 1800}, {0, 0}, &view.transform());
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1.0f});
    content.SetSizeDelta({0, 1800});
    content.SetAnchoredPosition({0, 0});
    scroll.SetContent(&content);
    Button& row = MakeButton("Row", {600, 200}, {0, 0}, &content.transform());
    row.GetComponent<RectTransform>()->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    // The row's centre lies 100 below the top of the content, which starts at y 300, so the row
    // spans 100 to 300 and the press at 200 lands in its middle.
    row.GetComponent<RectTransform>()->SetAnchoredPosition({0, -100});
    Frames(1);
    Down({0, 200});
    EXPECT_TRUE(row.isPressed());
    // Ten moves of 30 lead from 200 to 500. The first one passes the drag threshold, and the other
    // nine make up the 270 expected below.
    for (int i = 1; i <= 10; ++i) Move({0, 200.0f + 30.0f * i});
    Up({0, 500});
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(row.isPressed());
    // The content followed the finger from where the drag began (past the threshold), 270, and
    // coasted a little in the frame of the release ...
    const float released = content.anchoredPosition().y;
    // The upper bound leaves 40 for the coasting in the release frame.
    EXPECT_GE(released, 270.0f);
    EXPECT_LE(released, 310.0f);
    // ... and coasts on after the release until it comes to rest.
    Frames(10);
    EXPECT_GT(content.anchoredPosition().y, released + 50.0f);
    // Ten seconds at 60 frames a second, long enough for the speed to reach exactly zero.
    Frames(600);
    EXPECT_EQ(scroll.velocity(), glm::vec2(0.0f));
    // The content has moved up by more than 320, which puts the row above the view's top edge,
    // where the mask keeps taps away. Going back to the top makes it reachable for the last tap.
    scroll.SetVerticalNormalizedPosition(1.0f);
    EXPECT_NEAR(content.anchoredPosition().y, 0.0f, 1e-3f);
    // A short tap on the row still clicks it.
    Tap(glm::vec2(Canvas::ScreenToCanvas(*UIRaycaster::Locate(engine, row.gameObject()))));
    EXPECT_EQ(clicks, std::vector<std::string>{"Row"});
}

TEST_F(Pointer, TogglesFlipAndShowTheirCheck) {
    Image& box = Panel("Box", {100, 100}, {0, 0});
    Image& check = Panel("Check", {80, 80}, {0, 0}, &box.transform());
    Toggle& toggle = box.gameObject().AddComponent<Toggle>();
    toggle.SetGraphic(&check);
    std::vector<bool> heard;
    toggle.onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
    Tap({0, 0});
    Tap({0, 0});
    // The first tap reports false, so a new toggle starts switched on.
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    // The second argument suppresses the listeners: the check disappears, but heard keeps its two
    // entries.
    toggle.SetIsOn(false, false);
    EXPECT_FALSE(check.enabled());
    EXPECT_EQ(heard.size(), 2u);
}

// Builds the driver options for a scene with one popup. The close button's listener keeps the
// pointer, so the counter must outlive the driver.
TestDriver::Options PopupScene(int* closes) {
    TestDriver::Options o;
    o.startScene = "Popup";
    o.setup = [closes](App& app) {
        app.engine().scenes().RegisterBuilder("Popup", [closes] {
            GameObject& canvas = GameObject::Create("Canvas");
            canvas.AddComponent<Canvas>();
            // Cover and Hidden have the same size and position, so the sibling order alone decides
            // which of them a tap meets.
            auto prefab = Prefab::Parse(R"({"name": "NoticeMessage", "rect": {"stretch": true},
              "children": [{"name": "Window", "rect": {"size": [900, 620]}, "components": [{"type": "Image"}],
                "children": [{"name": "0.BtnClose", "rect": {"anchorMin": [1, 1], "anchorMax": [1, 1], "size": [120, 120]},
                              "components": [{"type": "Image"}, {"type": "Button"}]},
                             {"name": "Cover", "rect": {"size": [100, 100], "anchoredPosition": [-300, 0]},
                              "components": [{"type": "Image"}]},
                             {"name": "Hidden", "rect": {"size": [100, 100], "anchoredPosition": [-300, 0]},
                              "components": [{"type": "Image"}, {"type": "Button"}]}]}]})", "NoticeMessage");
            GameObject* popup = prefab->Instantiate(&canvas.transform());
            // Cover is listed before Hidden and would lie beneath it; moved to the end, it is
            // drawn over the button and takes its taps.
            popup->transform().Find("Window/Cover")->SetAsLastSibling();
            popup->transform().Find("Window/0.BtnClose")->gameObject().GetComponent<Button>()->onClick.AddListener([closes] { ++*closes; });
        });
    };
    return o;
}

TEST(DriverTap, TapsAButtonByItsPathWhereARealTapWouldReachIt) {
    int closes = 0;
    TestDriver driver(PopupScene(&closes));
    EXPECT_TRUE(driver.Tap("Window/0.BtnClose"));
    // No frame is run by hand in between, so the driver's Tap has to carry the click through
    // before it returns.
    EXPECT_EQ(closes, 1);
    // Covered by a later sibling: a real tap would not reach it.
    EXPECT_FALSE(driver.Tap("Window/Hidden"));
}

// The canvas of each scene comes from its template; the event system made by the first one stays
// across scene loads, so buttons of later scenes take taps too.
TEST(DriverTap, ButtonsOfEveryLoadedSceneTakeTaps) {
    int taps = 0;
    TestDriver::Options o;
    o.startScene = "A";
    o.setup = [&taps](App& app) {
        // Both scenes get the same content and add to the same counter, so the final 2 needs one
        // working tap in each.
        for (const char* scene : {"A", "B"}) {
            app.engine().scenes().RegisterBuilder(scene, [&taps] {
                auto prefab = Prefab::Parse(R"({"name": "Canvas", "components": [{"type": "Canvas"}],
                    "children": [{"name": "Play", "rect": {"size": [300, 200]}, "components": [{"type": "Image"}, {"type": "Button"}]}]})",
                                            "Canvas");
                GameObject* canvas = prefab->Instantiate();
                canvas->transform().Find("Play")->gameObject().GetComponent<Button>()->onClick.AddListener([&taps] { ++taps; });
            });
        }
    };
    TestDriver driver(o);
    EXPECT_TRUE(driver.Tap("Play"));
    driver.LoadScene("B");
    EXPECT_EQ(driver.activeScene(), "B");
    EXPECT_TRUE(driver.Tap("Play"));
    EXPECT_EQ(taps, 2);
    // Two canvases have been built by now, yet only one event system may exist.
    EXPECT_EQ(GameObject::FindObjectsOfType<EventSystem>().size(), 1u);
}

} // namespace

/*
 * Checks the shared behaviour of full windows, popups, the fader and the screen-sized rectangle. A
 * small window tree is built in code, configured and then shown and hidden, while frames are
 * stepped between a call and its check because slides, fades and removals take time. Objects made
 * in a loop are destroyed before the next round, so lookups by path find the current one. Screen
 * metrics are static and shared, and the sizing test puts them back at its end.
 */
#include <string>

#include <gtest/gtest.h>

#include "ScreenTestSupport.h"
#include "core/GSetting.h"
#include "platform/engine/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/AniFade.h"
#include "services/PopupUI.h"
#include "screens/SetScreenRect.h"
#include "services/SettingUI.h"

namespace {

using screentest::ScreenTest;

// A full window; the tests set it up as its class would.
class Window : public SettingUI {};

// Window "Window" with an image, a text and a close button "0.BtnClose", under the service's
// scene layer.
GameObject& MakeWindow(UISupport& ui) {
    GameObject& root = GameObject::Create("Full", &ui.transform().Find("SceneUI")->gameObject().transform());
    RectTransform::Of(root).StretchToParent();
    GameObject& win = GameObject::Create("Window", &root.transform());
    RectTransform::Of(win).StretchToParent();
    win.AddComponent<Image>();
    GameObject& bg = GameObject::Create("Background", &win.transform());
    bg.AddComponent<Image>();
    GameObject& label = GameObject::Create("Label", &win.transform());
    label.AddComponent<Text>().SetText("Hello");
    GameObject& close = GameObject::Create("0.BtnClose", &win.transform());
    close.AddComponent<Image>();
    close.AddComponent<Button>();
    root.AddComponent<Window>();
    return root;
}

// The fields have to be set before SettingWindow, which reads them to park the window, find its
// fader and wire its close button.
Window& Configure(GameObject& root, WAnimation animation, WStartPos from, bool bunnyEar) {
    Window& w = *root.GetComponent<Window>();
    w.windowAnimation = animation;
    w.windowStartPos = from;
    w.hasBtnClose = true;
    w.needSetBunnyEar = bunnyEar;
    w.SettingWindow();
    return w;
}

TEST_F(ScreenTest, AMoveWindowSlidesInFromItsSideAndHidesBackThere) {
    for (const auto& [from, parked] : std::vector<std::pair<WStartPos, glm::vec3>>{
             {WStartPos::LEFT, {-2160.0f, 0.0f, 0.0f}}, {WStartPos::TOP, {0.0f, 1920.0f, 0.0f}}}) {
        GameObject& root = MakeWindow(*ui);
        Window& w = Configure(root, WAnimation::MOVE, from, false);
        GameObject& win = *w.window;
        // The window is already parked beyond its side after SettingWindow, before it was ever
        // shown.
        EXPECT_EQ(win.transform().localPosition(), parked);
        w.ShowUI();
        driver->Seconds(0.5);
        EXPECT_EQ(win.transform().localPosition(), glm::vec3(0.0f));
        EXPECT_TRUE(w.isShowing());
        // The tap goes by path through the close button, so this covers the button's wiring as
        // well as the slide back.
        ASSERT_TRUE(driver->Tap("UISupport/SceneUI/Full/Window/0.BtnClose"));
        driver->Seconds(0.5);
        EXPECT_EQ(win.transform().localPosition(), parked);
        EXPECT_FALSE(win.activeSelf());
        EXPECT_FALSE(w.isShowing());
        GameObject::Destroy(root);
        // The frame lets the destroyed root go before the next round builds another with the same
        // path.
        driver->Frames(1);
    }
}

TEST_F(ScreenTest, AFadeWindowFadesItsGraphicsAndEndsHidden) {
    GameObject& root = MakeWindow(*ui);
    Window& w = Configure(root, WAnimation::FADE, WStartPos::TOP, false);
    ASSERT_TRUE(w.aniFade);
    // The three images are those of the window itself, its Background and its close button; the
    // one text is the Label. The fader gathers children as well as its own object.
    EXPECT_EQ(w.aniFade->listImage.size(), 3u);
    EXPECT_EQ(w.aniFade->listText.size(), 1u);
    w.ShowUI();
    // Three frames fall inside the fade, so the label's alpha has to be strictly between the ends;
    // a jump straight to 1 would fail.
    driver->Frames(3);
    const float mid = root.transform().Find("Window/Label")->gameObject().GetComponent<Text>()->alpha();
    EXPECT_GT(mid, 0.0f);
    EXPECT_LT(mid, 1.0f);
    driver->Seconds(0.3);
    EXPECT_FLOAT_EQ(root.transform().Find("Window/Label")->gameObject().GetComponent<Text>()->alpha(), 1.0f);
    w.HideUI();
    driver->Seconds(0.3);
    EXPECT_FALSE(w.window->activeSelf());
}

TEST_F(ScreenTest, TheScreensCutOutInsetsAWindowThatAsksForIt) {
    // The first round has the full screen as safe area and expects no inset; the second cuts 80
    // off it.
    for (const float y : {0.0f, 80.0f}) {
        Screen::SetSafeArea({0.0f, y, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()) - y});
        GameObject& root = MakeWindow(*ui);
        Window& w = Configure(root, WAnimation::FADE_MOVE, WStartPos::TOP, true);
        RectTransform& rect = RectTransform::Of(*w.window);
        const Transform* bg = w.window->transform().Find("Background");
        if (y == 0.0f) {
            EXPECT_EQ(rect.offsetMax(), glm::vec2(0.0f));
            EXPECT_FLOAT_EQ(bg->localPosition().y, 0.0f);
        } else {
            // A cut-out of 80 brings the top edge down by 90, not by 80. The background is then
            // raised by half of that, 90 / 2 = 45, which makes up for the window's middle sinking
            // by the same amount.
            EXPECT_EQ(rect.offsetMax(), glm::vec2(0.0f, -90.0f));
            EXPECT_FLOAT_EQ(bg->localPosition().y, 45.0f);
            EXPECT_EQ(w.background.get(), bg->gameObject().GetComponent<Image>());
        }
        GameObject::Destroy(root);
        driver->Frames(1);
    }
}

TEST_F(ScreenTest, AFaderOnAHiddenObjectDoesNothingAndEachActionActs) {
    GameObject& a = GameObject::Create("A", &ui->transform());
    a.AddComponent<Image>().SetAlpha(0.5f);
    AniFade& fader = a.AddComponent<AniFade>().Init();
    // Hidden before the fade is asked for, with alpha left at 0.5: the call must neither change
    // the alpha nor carry out its REMOVE_OBJECT action, so the object is still found after the
    // wait.
    a.SetActive(false);
    fader.Fade(1.0f, 0.0f, 0.1f, ActionAfterFade::REMOVE_OBJECT);
    driver->Seconds(0.3);
    ASSERT_TRUE(driver->Find("UISupport/A"));
    EXPECT_FLOAT_EQ(a.GetComponent<Image>()->alpha(), 0.5f);

    a.SetActive(true);
    // The position belongs to the action and is applied when the fade is over, which is why it is
    // checked after 0.3 s.
    fader.Fade(0.0f, 1.0f, 0.1f, ActionAfterFade::SET_POSITION, {1.0f, 2.0f, 0.0f});
    driver->Seconds(0.3);
    EXPECT_EQ(a.transform().localPosition(), glm::vec3(1.0f, 2.0f, 0.0f));
    EXPECT_FLOAT_EQ(a.GetComponent<Image>()->alpha(), 1.0f);
    fader.Fade(1.0f, 0.0f, 0.1f, ActionAfterFade::DISABLE_OBJECT);
    driver->Seconds(0.3);
    EXPECT_FALSE(a.activeSelf());
    a.SetActive(true);
    // A later fade takes over from one still running.
    fader.Fade(1.0f, 0.0f, 1.0f, ActionAfterFade::REMOVE_OBJECT);
    driver->Frames(2);
    fader.Fade(0.0f, 1.0f, 0.1f);
    // 1.5 s is longer than the replaced 1.0 s fade, so if its removal were still pending it would
    // strike within this wait.
    driver->Seconds(1.5);
    ASSERT_TRUE(driver->Find("UISupport/A"));
    EXPECT_FLOAT_EQ(a.GetComponent<Image>()->alpha(), 1.0f);
}

TEST_F(ScreenTest, APopupWithoutAnimationOpensInPlaceAndCloseRemovesItNextFrame) {
    Enter("1.Home");
    ui->ShowPopup("RateUs", 0.0f);
    driver->Frames(1);
    GameObject* popup = Popup("RateUs");
    ASSERT_TRUE(popup);
    PopupUI& window = *popup->GetComponent<PopupUI>();
    window.Close();
    // The closed popup must be gone before the next one opens, or the lookup by name could return
    // the old copy.
    driver->Seconds(0.5);
    // The same template without animation.
    ui->ShowPopup("RateUs", 0.0f);
    driver->Frames(1);
    popup = Popup("RateUs");
    ASSERT_TRUE(popup);
    PopupUI& none = *popup->GetComponent<PopupUI>();
    none.animate = PopUpAnimate::NONE;
    // The template has already begun to open with its own animation, so ShowPopup is called again
    // for the changed setting to take effect.
    none.ShowPopup();
    EXPECT_EQ(none.window->transform().localPosition(), glm::vec3(0.0f)) << "not parked above the screen";
    EXPECT_FALSE(none.isAnimating());
    none.Close();
    // A direct Close with no animation needs no slide time, so two frames are enough. The same two
    // frames after BtnClose_Click below still find the popup.
    driver->Frames(2);
    EXPECT_FALSE(Popup("RateUs"));
    // By its close button it waits its moveTime.
    ui->ShowPopup("RateUs", 0.0f);
    driver->Frames(1);
    PopupUI& again = *Popup("RateUs")->GetComponent<PopupUI>();
    again.animate = PopUpAnimate::NONE;
    again.ShowPopup();
    again.BtnClose_Click();
    driver->Frames(2);
    EXPECT_TRUE(Popup("RateUs"));
    driver->Seconds(0.4);
    EXPECT_FALSE(Popup("RateUs"));
}

TEST_F(ScreenTest, APopupKeptOnCloseHidesAndOpensAgain) {
    Enter("1.Home");
    ui->ShowPopup("ChooseLanguage", 0.0f);
    driver->Seconds(0.5);
    PopupUI& kept = *Popup("ChooseLanguage")->GetComponent<PopupUI>();
    // Set before Close, so that the close ends in hiding the object rather than destroying it.
    kept.destroyOnClose = false;
    kept.Close();
    driver->Seconds(0.5);
    ASSERT_TRUE(Popup("ChooseLanguage"));
    EXPECT_FALSE(Popup("ChooseLanguage")->activeSelf());
    // Closing left the object inactive, and ShowPopup does not replace this step: the object is
    // switched on first and then shown.
    Popup("ChooseLanguage")->SetActive(true);
    kept.ShowPopup();
    driver->Seconds(0.5);
    EXPECT_FALSE(kept.isAnimating());
    // A tap that is taken proves the reopened popup accepts input again, not merely that it is
    // visible.
    EXPECT_TRUE(driver->Tap(PopupPath("ChooseLanguage") + "/Window/Container/BtnClose"));
}

TEST_F(ScreenTest, SetScreenRectSizesForTheScreen) {
    // The metrics are shared static state, so the test fixes them at the start instead of relying
    // on what ran before.
    GSetting::SetScreenMetrics(1080, 1920);
    GameObject& parent = GameObject::Create("P", &ui->transform());
    RectTransform::Of(parent).SetSizeDelta({500.0f, 700.0f});
    struct Case {
        RectType type;
        glm::vec2 size;
    };
    // FIT takes the screen's size and FILL the parent's 500 by 700. FILL_X and FILL_Y take one
    // side from the screen and keep 10 from the object's own size on the other.
    for (const Case& c : {Case{RectType::FIT, {1080.0f, 1920.0f}}, Case{RectType::FILL, {500.0f, 700.0f}},
                          Case{RectType::FILL_X, {1080.0f, 10.0f}}, Case{RectType::FILL_Y, {10.0f, 1920.0f}}}) {
        GameObject& o = GameObject::Create("R", &parent.transform());
        RectTransform::Of(o).SetSizeDelta({10.0f, 10.0f});
        o.AddComponent<SetScreenRect>().rectType = c.type;
        // rectType is set after AddComponent has returned, so the sizing has to happen in a later
        // frame to see it.
        driver->Frames(1);
        EXPECT_EQ(RectTransform::Of(o).sizeDelta(), c.size) << ToName(c.type);
        GameObject::Destroy(o);
    }
    // A taller phone: the picture covers it.
    GSetting::SetScreenMetrics(1080, 2340);
    GameObject& tall = GameObject::Create("T", &parent.transform());
    tall.AddComponent<SetScreenRect>().rectType = RectType::FIT;
    driver->Frames(1);
    // A lower bound is enough here: the picture may spill over the screen but must not leave a gap
    // in its height.
    EXPECT_GE(RectTransform::Of(tall).sizeDelta().y, GSetting::ScreenHeight);
    // Puts the usual metrics back for code that runs after this test.
    GSetting::SetScreenMetrics(1080, 1920);
}

} // namespace

#pragma once
#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "services/PopUpAnimate.h"

class AniFade;
class Button;
class CanvasGroup;
class Image;

// The base of every popup window that the screen service creates from a template: it finds the
// window, wires the close button, and runs the opening and closing animation (slide down, fade in,
// or none), after which the popup destroys or hides itself. Each popup class calls SettingWindow
// and ShowPopup from its own Init. The popup takes no input while it animates, so a close tapped
// twice or a button tapped mid-slide does nothing.
class PopupUI : public Component {
public:
    PopUpAnimate animate = PopUpAnimate::SLIDEDOWN;
    Handle<GameObject> window;
    Handle<Image> background;
    Handle<Button> btnClose;
    bool hasBtnClose = true;
    bool destroyOnClose = true;
    float moveTime = 0.3f;
    Handle<AniFade> aniFade;

    void SettingWindow();
    void ShowPopup();
    void Close();
    void BtnClose_Click();
    // As BtnClose_Click without the sound.
    void CloseWithoutDisableBackground();
    // After delay seconds: destroyed when destroyOnClose, else hidden.
    void CheckDestroy(float delay);
    Sequence Fade(Image& image, float startAlpha, float endAlpha, float timer);
    Sequence Move(Transform& target, glm::vec3 startPos, glm::vec3 endPos, float timer);
    void FadeInAll();
    void FadeOutAll();

    // Opening or closing animation under way.
    bool isAnimating() const { return opening_.IsRunning() || closing_; }
    bool isClosing() const { return closing_; }

    // "animate", "hasBtnClose", "destroyOnClose", "moveTime".
    void Load(const PrefabNode& node, Resolver& resolver) override;

protected:
    PopupUI() = default;
    PopupUI(const PopupUI&) = default;

private:
    void CloseAnimation();
    void SetInteractable(bool on);
    Sequence _Open();
    Sequence _CheckDestroy(float delay);

    SequenceHandle opening_;
    SequenceHandle move_;
    SequenceHandle fade_;
    bool closing_ = false;
};

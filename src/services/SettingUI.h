#pragma once
#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "services/WAnimation.h"

class AniFade;
class Button;
class Image;

// The base of the full windows that stand in their scene from the start (settings, result, shop,
// daily gift and the others): shown and hidden again and again, sliding in from a side or fading.
// Each window class calls SettingWindow when it is created, then ShowUI and HideUI as it is used.
class SettingUI : public Component {
public:
    Handle<Image> background;
    Handle<GameObject> window;
    WAnimation windowAnimation = WAnimation::MOVE;
    WStartPos windowStartPos = WStartPos::TOP;
    bool hasBtnClose = false;
    // Keep the window below the screen's cut-out.
    bool needSetBunnyEar = false;
    glm::vec3 startPos{0.0f};
    float moveTime = 0.2f;
    Handle<Button> btnClose;
    bool isLoaded = false;
    Handle<AniFade> aniFade;

    void SettingWindow();
    void ShowUI();
    void HideUI();
    void Close() { HideUI(); }
    void BtnClose_Click();
    void FadeInAll();
    void FadeOutAll();
    // Shown and not on its way out.
    bool isShowing() const;

    // "background", "windowAnimation", "windowStartPos", "hasBtnClose", "needSetBunnyEar",
    // "startPos", "moveTime".
    void Load(const PrefabNode& node, Resolver& resolver) override;

protected:
    SettingUI() = default;
    SettingUI(const SettingUI&) = default;

private:
    Sequence _MoveIn();
    Sequence _MoveOut();

    SequenceHandle moving_;
    bool hiding_ = false;
};

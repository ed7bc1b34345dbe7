/*
 * Shows and hides the child named "Window", either by fading it or by moving it between startPos
 * and the centre. Load reads the options, then SettingWindow finds the window and prepares its
 * start position, fader and close button; until it has run, ShowUI and HideUI do nothing. The
 * window is kept and only deactivated, so it can be shown again.
 */
#include "services/SettingUI.h"

#include <string>

#include "core/GSetting.h"
#include "core/SoundKey.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabNode.h"
#include "platform/engine/Resolver.h"
#include "platform/engine/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Tween.h"
#include "services/SoundManager.h"
#include "services/AniFade.h"

void SettingUI::Load(const PrefabNode& node, Resolver& resolver) {
    Component::Load(node, resolver);
    if (Image* image = resolver.Get<Image>(node, "background")) background = image;
    // A missing or unknown name keeps the current value, here and for windowStartPos.
    windowAnimation = FromName<WAnimation>(node.GetString("windowAnimation", ToName(windowAnimation))).value_or(windowAnimation);
    windowStartPos = FromName<WStartPos>(node.GetString("windowStartPos", ToName(windowStartPos))).value_or(windowStartPos);
    hasBtnClose = node.GetBool("hasBtnClose", hasBtnClose);
    needSetBunnyEar = node.GetBool("needSetBunnyEar", needSetBunnyEar);
    startPos = node.GetVec3("startPos", startPos);
    moveTime = node.GetFloat("moveTime", moveTime);
}

// Meant to run once for a window: each run adds another click listener and, with a top inset,
// shifts the background again.
void SettingUI::SettingWindow() {
    Transform* found = transform().Find("Window");
    window = found ? &found->gameObject() : nullptr;
    if (!found) {
        Debug::LogWarning(name() + ": no Window");
        return;
    }
    if (needSetBunnyEar) {
        const float y = Screen::safeArea().y;
        Debug::Log(found->gameObject().name() + " - " + std::to_string(y));
        if (y > 0.0f) {
            RectTransform& rect = RectTransform::Of(found->gameObject());
            // With y = 44 the window's top comes down by 54 while its bottom stays on the anchors.
            // That lowers the middle by 27, so the background is raised by 27 to keep its place.
            rect.SetOffsetMax(glm::vec2(0.0f, -(y + 10.0f)));
            rect.SetOffsetMin(glm::vec2(0.0f));
            if (Transform* bg = found->Find("Background")) {
                background = bg->gameObject().GetComponent<Image>();
                bg->SetLocalPosition(bg->localPosition() + glm::vec3(0.0f, (y + 10.0f) / 2.0f, 0.0f));
            }
        }
    }
    if (windowAnimation == WAnimation::MOVE) {
        // The chosen side replaces the startPos that Load read, and _MoveOut later sends the
        // window back to the same point.
        switch (windowStartPos) {
        case WStartPos::TOP: startPos = GSetting::TopPos; break;
        case WStartPos::BOTTOM: startPos = GSetting::BottomPos; break;
        case WStartPos::LEFT: startPos = GSetting::LeftPos; break;
        case WStartPos::RIGHT: startPos = GSetting::RightPos; break;
        }
        found->SetLocalPosition(startPos);
    }
    // A fader that is already set is kept, so no second AniFade is added.
    if (windowAnimation == WAnimation::FADE && !aniFade) {
        aniFade = &found->gameObject().AddComponent<AniFade>().Init();
    }
    if (hasBtnClose) {
        if (Transform* close = found->Find("0.BtnClose")) {
            if (Button* button = close->gameObject().GetComponent<Button>()) {
                btnClose = button;
                button->onClick.AddListener(*this, [this] { BtnClose_Click(); });
            }
        }
    }
}

bool SettingUI::isShowing() const {
    const GameObject* win = window.get();
    // A window on its way out is still active but no longer counts as showing; hiding_ stays true
    // until the next ShowUI.
    return win && win->activeInHierarchy() && !hiding_;
}

void SettingUI::ShowUI() {
    GameObject* win = window.get();
    if (!win) return;
    hiding_ = false;
    win->SetActive(true);
    // A hide under way must end here, or _MoveOut would go on to deactivate the window that is
    // being shown.
    StopSequence(moving_);
    if (windowAnimation == WAnimation::FADE) {
        FadeInAll();
    } else {
        moving_ = StartSequence(_MoveIn());
    }
}

void SettingUI::HideUI() {
    GameObject* win = window.get();
    if (!win) return;
    hiding_ = true;
    StopSequence(moving_);
    if (windowAnimation == WAnimation::FADE) {
        FadeOutAll();
    } else {
        moving_ = StartSequence(_MoveOut());
    }
}

Sequence SettingUI::_MoveIn() {
    GameObject* win = window.get();
    if (!win) co_return;
    // No start is given, so the window moves on from where it stands and an interrupted hide turns
    // back without a jump.
    Sequence move = Tween::LocalPositionTo(win->transform(), glm::vec3(0.0f), moveTime);
    co_await std::move(move);
}

Sequence SettingUI::_MoveOut() {
    GameObject* win = window.get();
    if (!win) co_return;
    Sequence move = Tween::LocalPositionTo(win->transform(), startPos, moveTime);
    co_await std::move(move);
    // The window is looked up again because it may have been destroyed during the move, which
    // would leave the earlier pointer dangling.
    if (GameObject* live = window.get()) {
        // Set exactly, so the next ShowUI begins from startPos.
        live->transform().SetLocalPosition(startPos);
        live->SetActive(false);
    }
}

void SettingUI::BtnClose_Click() {
    if (SoundManager* sound = SoundManager::instance.get()) sound->Play(SoundKey::CLICK);
    HideUI();
}

void SettingUI::FadeInAll() {
    if (AniFade* fader = aniFade.get()) {
        fader->SetAlpha(0.0f);
        fader->Fade(0.0f, 1.0f, moveTime);
    }
}

void SettingUI::FadeOutAll() {
    // The fader disables the object when the fade ends, as _MoveOut does for a moving window.
    if (AniFade* fader = aniFade.get()) fader->Fade(1.0f, 0.0f, moveTime, ActionAfterFade::DISABLE_OBJECT);
}

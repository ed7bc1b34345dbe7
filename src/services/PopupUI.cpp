/*
 * Finds a popup's parts, then opens and closes it by slide, fade or not at all. Load sets the
 * options that SettingWindow reads, and SettingWindow must run before ShowPopup, which animates
 * the parts it found. Input stays locked until _Open ends; closing locks it again and hands over
 * to _CheckDestroy, which destroys or hides the popup. The closing_ flag ties these steps together
 * and makes a second close do nothing.
 */
#include "services/PopupUI.h"

#include "core/GSetting.h"
#include "core/SoundKey.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabNode.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Tween.h"
#include "services/SoundManager.h"
#include "services/AniFade.h"

void PopupUI::Load(const PrefabNode& node, Resolver& resolver) {
    Component::Load(node, resolver);
    // The current value's own name is the default, and value_or catches a name outside the table,
    // so a missing or misspelt "animate" leaves the popup as it was.
    animate = FromName<PopUpAnimate>(node.GetString("animate", ToName(animate))).value_or(animate);
    hasBtnClose = node.GetBool("hasBtnClose", hasBtnClose);
    destroyOnClose = node.GetBool("destroyOnClose", destroyOnClose);
    moveTime = node.GetFloat("moveTime", moveTime);
}

void PopupUI::SettingWindow() {
    Transform* found = transform().Find("Window");
    window = found ? &found->gameObject() : nullptr;
    background = found ? found->gameObject().GetComponent<Image>() : nullptr;
    if (hasBtnClose && found) {
        if (Transform* close = found->Find("0.BtnClose")) {
            btnClose = close->gameObject().GetComponent<Button>();
            if (Button* button = btnClose.get()) button->onClick.AddListener(*this, [this] { Close(); });
        }
    }
    // Without this step a FADEIN popup has no fader, and FadeInAll and FadeOutAll do nothing. An
    // AniFade already on the window is reused.
    if (animate == PopUpAnimate::FADEIN && found) {
        AniFade* fader = found->gameObject().GetComponent<AniFade>();
        if (!fader) fader = &found->gameObject().AddComponent<AniFade>();
        aniFade = &fader->Init();
    }
}

void PopupUI::SetInteractable(bool on) {
    CanvasGroup* group = GetComponent<CanvasGroup>();
    if (!group) group = &gameObject().AddComponent<CanvasGroup>();
    group->SetInteractable(on);
}

void PopupUI::ShowPopup() {
    // Cleared first, because _Open unlocks input only while closing_ is false. The object itself
    // is not activated here, so a popup that _CheckDestroy has hidden must be made active by its
    // caller.
    closing_ = false;
    GameObject* win = window.get();
    // A popup without animation opens in place: where the factory parked it would be off-screen.
    if (win) win->transform().SetLocalPosition(animate == PopUpAnimate::SLIDEDOWN ? GSetting::TopPos : glm::vec3(0.0f));
    transform().SetLocalScale(glm::vec3(1.0f));
    switch (animate) {
    case PopUpAnimate::FADEIN: FadeInAll(); break;
    case PopUpAnimate::SLIDEDOWN:
        if (Image* bg = background.get()) fade_ = StartSequence(Fade(*bg, 0.0f, 1.0f, moveTime));
        if (win) move_ = StartSequence(Move(win->transform(), GSetting::TopPos, glm::vec3(0.0f), moveTime));
        break;
    case PopUpAnimate::NONE: break;
    }
    // A wait left from an earlier opening would unlock input too soon.
    StopSequence(opening_);
    SetInteractable(animate == PopUpAnimate::NONE);
    if (animate != PopUpAnimate::NONE) opening_ = StartSequence(_Open());
}

Sequence PopupUI::_Open() {
    // A tween that changes nothing serves as the timer: with moveTime 0.3 the slide and this wait
    // both take 0.3 s, and only then do the buttons work.
    Sequence wait = Tween::Run(moveTime, [](float) { return true; });
    co_await std::move(wait);
    if (!closing_) SetInteractable(true);
}

void PopupUI::CloseAnimation() {
    closing_ = true;
    // The opening's sequences are stopped before new ones start; otherwise two tweens would pull
    // the same window or background in opposite directions.
    StopSequence(opening_);
    StopSequence(move_);
    StopSequence(fade_);
    SetInteractable(false);
    switch (animate) {
    case PopUpAnimate::FADEIN: FadeOutAll(); break;
    case PopUpAnimate::SLIDEDOWN:
        // From where the opening left them, so a popup closed mid-slide does not jump.
        if (Image* bg = background.get()) fade_ = StartSequence(Fade(*bg, bg->alpha(), 0.0f, moveTime));
        if (GameObject* win = window.get()) {
            move_ = StartSequence(Move(win->transform(), win->transform().localPosition(), GSetting::TopPos, moveTime));
        }
        break;
    case PopUpAnimate::NONE: break;
    }
}

void PopupUI::Close() {
    if (closing_) return;
    CloseAnimation();
    // Without animation there is nothing to wait for, so the delay is 0 and _CheckDestroy skips
    // its wait.
    CheckDestroy(animate == PopUpAnimate::NONE ? 0.0f : moveTime);
}

void PopupUI::BtnClose_Click() {
    if (closing_) return;
    if (SoundManager* sound = SoundManager::instance.get()) sound->Play(SoundKey::CLICK);
    CloseWithoutDisableBackground();
}

void PopupUI::CloseWithoutDisableBackground() {
    if (closing_) return;
    CloseAnimation();
    // Unlike Close, this waits moveTime even when the popup has no animation.
    CheckDestroy(moveTime);
}

void PopupUI::CheckDestroy(float delay) { StartSequence(_CheckDestroy(delay)); }

Sequence PopupUI::_CheckDestroy(float delay) {
    if (delay > 0.0f) co_await WaitForSeconds(delay);
    if (destroyOnClose) {
        Destroy(gameObject());
        co_return;
    }
    // A popup that is kept gets its state back before it is hidden, so that it can be closed again
    // after its next opening.
    closing_ = false;
    SetInteractable(true);
    gameObject().SetActive(false);
}

Sequence PopupUI::Fade(Image& image, float startAlpha, float endAlpha, float timer) {
    return Tween::Alpha(image, startAlpha, endAlpha, timer);
}

Sequence PopupUI::Move(Transform& target, glm::vec3 startPos, glm::vec3 endPos, float timer) {
    return Tween::LocalPosition(target, startPos, endPos, timer);
}

void PopupUI::FadeInAll() {
    if (AniFade* fader = aniFade.get()) {
        // The window turns clear at once, without waiting for the fade's first step.
        fader->SetAlpha(0.0f);
        fader->Fade(0.0f, 1.0f, moveTime);
    }
}

void PopupUI::FadeOutAll() {
    if (AniFade* fader = aniFade.get()) fader->Fade(1.0f, 0.0f, moveTime);
}

/*
 * Drives one shared alpha over a collected set of images and texts. Init fills listImage and
 * listText, the lists SetAlpha walks, so it comes before a fade. Fade starts _Fade, which sets the
 * alpha step by step and then hands over to After. A fade stopped by a newer one never reaches its
 * action.
 */
#include "services/AniFade.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tween.h"

AniFade& AniFade::Init() {
    // Calling Init again picks up children added since, but also brings back graphics that Keep
    // took out.
    sprList.clear();
    lbList.clear();
    for (Image* image : gameObject().GetComponentsInChildren<Image>()) sprList.emplace_back(image);
    for (Text* text : gameObject().GetComponentsInChildren<Text>()) lbList.emplace_back(text);
    listImage = sprList;
    listText = lbList;
    return *this;
}

void AniFade::Keep(const Image* image) {
    if (!image) return;
    std::erase_if(listImage, [image](const Handle<Image>& h) { return h.get() == image; });
    std::erase_if(sprList, [image](const Handle<Image>& h) { return h.get() == image; });
}

void AniFade::Keep(const Text* text) {
    if (!text) return;
    std::erase_if(listText, [text](const Handle<Text>& h) { return h.get() == text; });
    std::erase_if(lbList, [text](const Handle<Text>& h) { return h.get() == text; });
}

void AniFade::SetAlpha(float alpha) {
    for (const auto& image : listImage) {
        // Graphics destroyed since Init leave empty handles, which are skipped.
        if (Image* live = image.get()) live->SetAlpha(alpha);
    }
    for (const auto& text : listText) {
        if (Text* live = text.get()) live->SetAlpha(alpha);
    }
}

void AniFade::Fade(float start, float end, float timer, ActionAfterFade action, glm::vec3 newPos) {
    if (!gameObject().activeInHierarchy()) return;
    StopSequence(fading_);
    fading_ = StartSequence(_Fade(start, end, timer, action, newPos));
}

Sequence AniFade::_Fade(float start, float end, float timer, ActionAfterFade action, glm::vec3 newPos) {
    Sequence fade = Tween::Run(timer, [this, start, end](float t) {
        // From 1 to 0, a quarter of the way gives 0.75. The last step sets end itself, so no
        // rounding error remains.
        SetAlpha(t >= 1.0f ? end : start + (end - start) * t);
        return true;
    });
    co_await std::move(fade);
    After(action, newPos);
}

void AniFade::After(ActionAfterFade action, glm::vec3 newPos) {
    switch (action) {
    case ActionAfterFade::NONE: break;
    case ActionAfterFade::REMOVE_COMPONENT: Destroy(this); break;
    case ActionAfterFade::DISABLE_OBJECT: gameObject().SetActive(false); break;
    case ActionAfterFade::REMOVE_OBJECT: Destroy(gameObject()); break;
    case ActionAfterFade::SET_POSITION: transform().SetLocalPosition(newPos); break;
    case ActionAfterFade::REMOVE_PARENT:
        // Removes the parent's object, and this one with it; without a parent nothing is removed.
        if (Transform* parent = transform().parent()) Destroy(parent->gameObject());
        break;
    }
}

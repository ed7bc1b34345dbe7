#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "core/SoundKey.h"
#include "core/TransformExtensions.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

// The small things every window and row of the screens does with its template: find a part by
// path, attach a handler to a button (owned by the window, so it goes with it), show or hide a
// part, set a label, and play the click sound.
namespace UIParts {

template <class T>
Handle<T> Find(Component& owner, std::string_view path) {
    Transform* found = owner.transform().Find(path);
    if (!found) return {};
    if constexpr (std::is_same_v<T, GameObject>) {
        return Handle<GameObject>(&found->gameObject());
    } else {
        return Handle<T>(found->gameObject().GetComponent<T>());
    }
}

inline Handle<Button> Bind(Component& owner, std::string_view path, std::function<void()> click) {
    Handle<Button> button = Find<Button>(owner, path);
    if (Button* b = button.get()) b->onClick.AddListener(owner, std::move(click));
    return button;
}

// A button's click runs one of the owner's handlers.
template <class C>
void OnClick(const Handle<Button>& button, C& owner, void (C::*click)()) {
    if (Button* b = button.get()) b->onClick.AddListener(owner, [&owner, click] { (owner.*click)(); });
}

template <class T>
void Show(const Handle<T>& part, bool on) {
    if (T* p = part.get()) {
        if constexpr (std::is_same_v<T, GameObject>) {
            p->SetActive(on);
        } else {
            p->gameObject().SetActive(on);
        }
    }
}

inline void SetText(const Handle<Text>& label, const std::string& text) {
    if (Text* t = label.get()) t->SetText(text);
}

// A sound effect (a tap's click unless told), when the effects player exists.
void ClickSound(SoundKey key = SoundKey::CLICK);

// Moves an object or a component's object to height y in its parent; nothing for a missing one.
template <class T>
void SetLocalY(T* object, float y) {
    if (object) TransformExtensions::SetLocalY(object->transform(), y);
}
// Shows the text of a localisation key. A label bound to its key is rebound instead, so a change
// of language keeps the right text.
void SetKey(Text* text, const std::string& key);

} // namespace UIParts

#pragma once
#include <functional>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/ui/Button.h"

// The small finds every popup window makes in its template: a part by path, a button by path
// with its handler (owned by the popup, so it goes with it), and the click sound.
namespace PopupParts {

template <class T>
Handle<T> Find(Component& popup, std::string_view path) {
    Transform* found = popup.transform().Find(path);
    if (!found) return {};
    if constexpr (std::is_same_v<T, GameObject>) {
        return Handle<GameObject>(&found->gameObject());
    } else {
        return Handle<T>(found->gameObject().GetComponent<T>());
    }
}

inline Handle<Button> Bind(Component& popup, std::string_view path, std::function<void()> click) {
    Handle<Button> button = Find<Button>(popup, path);
    if (Button* b = button.get()) b->onClick.AddListener(popup, std::move(click));
    return button;
}

void ClickSound();

} // namespace PopupParts

/*
 * Makes windows from templates and switches the falling snow of FlatEffect. The one-argument Make
 * only picks a parent and leaves the work to the other.
 */
#include "services/SceneWindow.h"

#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Resources.h"
#include "platform/ui/RectTransform.h"
#include "services/FlatEffect.h"
#include "services/UISupport.h"

namespace SceneWindow {

GameObject* Make(std::string_view prefab, Transform* parent) {
    auto loaded = Resources::LoadPrefab(std::string(prefab));
    // A template that fails to load and one that fails to instantiate end in the same logged
    // nullptr, so callers check only the result.
    GameObject* made = loaded ? loaded->Instantiate(parent) : nullptr;
    if (!made) {
        Debug::LogError("The window's template " + std::string(prefab) + " is missing");
        return nullptr;
    }
    RectTransform::Of(*made).StretchToParent();
    return made;
}

GameObject* Make(std::string_view prefab) {
    GameObject* canvas = GameObject::Find("Canvas");
    if (!canvas) {
        if (UISupport* ui = UISupport::Instance.get()) canvas = ui->popupParent.get();
    }
    // With neither a canvas nor a popup layer the window is made at the root.
    return Make(prefab, canvas ? &canvas->transform() : nullptr);
}

bool HideSnow() {
    FlatEffect* effect = FlatEffect::Instance.get();
    GameObject* snow = effect ? effect->snowDrop.get() : nullptr;
    // False also when there is no effect layer or the snow was already off, so a caller that calls
    // ShowSnow only after true never starts snow that was not falling.
    if (!snow || !snow->activeSelf()) return false;
    snow->SetActive(false);
    return true;
}

void ShowSnow() {
    FlatEffect* effect = FlatEffect::Instance.get();
    if (GameObject* snow = effect ? effect->snowDrop.get() : nullptr) snow->SetActive(true);
}

} // namespace SceneWindow

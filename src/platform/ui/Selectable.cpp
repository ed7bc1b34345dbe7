/*
 * Turns pointer presses and the interactable state into a tint on a target graphic. The pointer
 * handlers change only the pressed flag, and LateUpdate derives the colour from the current state,
 * so no setter has to refresh it. The target comes from Load or SetTargetGraphic, with Awake
 * filling in when there is none.
 */
#include "platform/ui/Selectable.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabNode.h"
#include "platform/engine/Resolver.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::InteractableAbove(gameObject()); }

Graphic* Selectable::targetGraphic() const { return target_.get(); }

void Selectable::SetTargetGraphic(Graphic* graphic) { target_ = graphic; }

void Selectable::OnPointerDown(const PointerEvent& e) {
    (void)e;
    if (IsInteractable()) pressed_ = true;
}

void Selectable::OnPointerUp(const PointerEvent& e) {
    (void)e;
    // Release clears the flag without an interactable check, so a control disabled during a press
    // does not stay pressed.
    pressed_ = false;
}

void Selectable::Awake() {
    if (!target_) target_ = GetComponent<Graphic>();
}

void Selectable::LateUpdate() {
    // Disabled takes precedence over pressed.
    if (Graphic* g = target_.get()) g->SetTint(!IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor);
}

void Selectable::OnDisable() {
    // The press is dropped and the normal tint written here, so neither outlasts the disabling.
    pressed_ = false;
    if (Graphic* g = target_.get()) g->SetTint(normalColor);
}

void Selectable::Load(const PrefabNode& node, Resolver& resolver) {
    interactable_ = node.GetBool("interactable", interactable_);
    if (node.Has("targetGraphic")) target_ = resolver.Get<Graphic>(node, "targetGraphic");
    pressedColor = node.GetVec4("pressedColor", pressedColor);
    disabledColor = node.GetVec4("disabledColor", disabledColor);
}

void Selectable::OnCloned(const CloneMap& map) {
    target_ = map.Remap(target_);
}

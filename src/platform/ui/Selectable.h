#pragma once
#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/ui/PointerHandler.h"

class Graphic;

// The base of the controls the pointer presses (buttons, toggles): whether it is interactable
// (its own flag and every canvas group above it), and the tint it gives its target graphic (by
// default the graphic on its own object) while pressed or disabled.
class Selectable : public Component, public PointerHandler {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);

    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool WantsPress() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;
    // "interactable", "targetGraphic": "@path", "pressedColor", "disabledColor".
    void Load(const PrefabNode& node, Resolver& resolver) override;

protected:
    Selectable() = default;
    Selectable(const Selectable&) = default;
    void OnCloned(const CloneMap& map) override;

private:
    Handle<Graphic> target_;
    bool interactable_ = true;
    bool pressed_ = false;
};

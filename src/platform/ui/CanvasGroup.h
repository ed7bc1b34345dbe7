#pragma once
#include "platform/engine/Component.h"

// Settings for a whole branch of the interface: its alpha multiplies every graphic below it, a
// group that is not interactable disables the controls below it, and one that does not block
// raycasts lets the pointer pass through everything below it. Fades of whole windows use it.
class CanvasGroup : public Component {
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float alpha) { alpha_ = alpha; }
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }

    // The product of the enabled groups' alphas from this object up, and whether all of them are
    // interactable / block raycasts.
    static float AlphaAbove(const GameObject& object);
    static bool InteractableAbove(const GameObject& object);

    // "alpha", "interactable", "blocksRaycasts".
    void Load(const PrefabNode& node, Resolver& resolver) override;

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
};

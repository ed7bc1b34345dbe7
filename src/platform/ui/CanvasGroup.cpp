/*
 * Combines the settings of nested groups by walking from an object up through its ancestors.
 * Nothing is cached, so a changed, enabled or disabled group counts from the next query.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabNode.h"

// Groups on the object itself count too. Two groups of 0.5 give 0.25, and no group gives 1.
float CanvasGroup::AlphaAbove(const GameObject& object) {
    float alpha = 1.0f;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        for (auto* g : t->gameObject().GetComponents<CanvasGroup>()) {
            if (g->enabled()) alpha *= g->alpha_;
        }
    }
    return alpha;
}

// One enabled group that is not interactable decides for its whole branch; a group further down
// cannot switch it back on.
bool CanvasGroup::InteractableAbove(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        for (auto* g : t->gameObject().GetComponents<CanvasGroup>()) {
            if (g->enabled() && !g->interactable_) return false;
        }
    }
    return true;
}

void CanvasGroup::Load(const PrefabNode& node, Resolver& resolver) {
    (void)resolver;
    alpha_ = node.GetFloat("alpha", alpha_);
    interactable_ = node.GetBool("interactable", interactable_);
    blocksRaycasts_ = node.GetBool("blocksRaycasts", blocksRaycasts_);
}

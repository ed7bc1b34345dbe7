/*
 * Loads the mask's one setting and makes sure its object has a rectangle to clip to.
 */
#include "platform/ui/Mask.h"

#include "platform/engine/PrefabNode.h"
#include "platform/ui/RectTransform.h"

void Mask::Load(const PrefabNode& node, Resolver& resolver) {
    (void)resolver;
    RectTransform::Of(gameObject());
    showMaskGraphic_ = node.GetBool("showMaskGraphic", showMaskGraphic_);
}

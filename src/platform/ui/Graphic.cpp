/*
 * Gives a graphic its rectangle and loads its look; Awake and Load call RectTransform::Of for its
 * side effect of adding a missing one.
 */
#include "platform/ui/Graphic.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabNode.h"
#include "platform/ui/RectTransform.h"

RectTransform& Graphic::rectTransform() const { return RectTransform::Of(gameObject()); }

void Graphic::Awake() { RectTransform::Of(gameObject()); }

void Graphic::Load(const PrefabNode& node, Resolver& resolver) {
    (void)resolver;
    RectTransform::Of(gameObject());
    color_ = node.GetVec4("color", color_);
    // Read after the colour, so it replaces only that alpha: [1, 0, 0, 1] with 0.5 becomes [1, 0,
    // 0, 0.5].
    if (node.Has("alpha")) color_.a = node.GetFloat("alpha", 1.0f);
    raycastTarget_ = node.GetBool("raycastTarget", raycastTarget_);
}

/*
 * Loads the settings shared by layout groups, keeping present values for absent keys, and lets
 * subclasses set their own height whatever the anchors.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/engine/PrefabNode.h"
#include "platform/ui/RectTransform.h"

void LayoutGroup::Load(const PrefabNode& node, Resolver& resolver) {
    (void)resolver;
    padding_ = node.GetVec4("padding", padding_);
    fitHeight_ = node.GetBool("fitHeight", fitHeight_);
}

void LayoutGroup::SetOwnHeight(float height) {
    RectTransform& rt = RectTransform::Of(gameObject());
    rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, height);
}

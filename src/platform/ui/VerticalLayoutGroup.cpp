/*
 * Walks the children once with y as the running distance below the group's top edge, which ends as
 * the content height that the group can take for itself.
 */
#include "platform/ui/VerticalLayoutGroup.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabNode.h"
#include "platform/ui/RectTransform.h"

void VerticalLayoutGroup::ApplyLayout() {
    RectTransform& own = RectTransform::Of(gameObject());
    const float width = own.rect().size.x - padding_.x - padding_.y;
    float y = padding_.z;
    bool first = true;
    Transform& t = transform();
    for (int i = 0; i < t.childCount(); ++i) {
        GameObject& child = t.GetChild(i).gameObject();
        if (!child.activeSelf()) continue;
        RectTransform& rt = RectTransform::Of(child);
        rt.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        if (controlWidth_) rt.SetSizeDelta({width, rt.sizeDelta().y});
        const glm::vec2 size = rt.rect().size;
        if (!first) y += spacing_;
        first = false;
        // The anchor is the top left corner and the position is that of the pivot. A 100 by 40
        // child with its pivot at the centre, y at 10 and a left padding of 8 goes to 58, -30.
        rt.SetAnchoredPosition({padding_.x + rt.pivot().x * size.x, -(y + (1.0f - rt.pivot().y) * size.y)});
        y += size.y;
    }
    if (fitHeight_) SetOwnHeight(y + padding_.w);
}

void VerticalLayoutGroup::Load(const PrefabNode& node, Resolver& resolver) {
    LayoutGroup::Load(node, resolver);
    spacing_ = node.GetFloat("spacing", spacing_);
    controlWidth_ = node.GetBool("childControlWidth", controlWidth_);
}

#pragma once
#include "platform/ui/LayoutGroup.h"

// Stacks the active children from the top down with a spacing, each at its own height; with
// childControlWidth they take the group's width less the padding. Song lists and settings rows.
class VerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return spacing_; }
    void SetSpacing(float spacing) { spacing_ = spacing; }
    bool childControlWidth() const { return controlWidth_; }
    void SetChildControlWidth(bool on) { controlWidth_ = on; }

    void ApplyLayout() override;
    // "spacing", "childControlWidth", and the group's settings.
    void Load(const PrefabNode& node, Resolver& resolver) override;

private:
    float spacing_ = 0.0f;
    bool controlWidth_ = true;
};

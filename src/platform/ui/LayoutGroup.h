#pragma once
#include <glm/vec4.hpp>

#include "platform/engine/Component.h"

// The base of the components that place their children (a list's rows, a grid of items): the
// canvas's layout pass calls ApplyLayout on the object before laying out the children.
// padding is left, right, top, bottom; only active children take part.
class LayoutGroup : public Component {
public:
    virtual void ApplyLayout() = 0;

    glm::vec4 padding() const { return padding_; }
    void SetPadding(glm::vec4 padding) { padding_ = padding; }
    // The group's own height grows or shrinks to hold its children (a scroll view's content).
    bool fitHeight() const { return fitHeight_; }
    void SetFitHeight(bool on) { fitHeight_ = on; }

    // "padding": [l, r, t, b], "fitHeight".
    void Load(const PrefabNode& node, Resolver& resolver) override;

protected:
    LayoutGroup() = default;
    LayoutGroup(const LayoutGroup&) = default;
    void SetOwnHeight(float height);

    glm::vec4 padding_{0.0f};
    bool fitHeight_ = false;
};

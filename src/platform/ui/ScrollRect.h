#pragma once
#include <glm/vec2.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UIEvent.h"

class RectTransform;

// A vertical scroll view: dragging moves its content inside the viewport, an overscroll is pulled
// back by a critically damped spring (elasticity seconds) and pulls against the finger (rubber
// band), and a released drag coasts on with its velocity, slowing by decelerationRate each second.
// onValueChanged hears the normalized position (0 bottom, 1 top) whenever the content moved.
// The content is a child of the viewport (by default the scroll view's own rectangle). Song lists,
// shop lists, the file browser.
class ScrollRect : public Component, public PointerHandler {
public:
    UIEvent<glm::vec2> onValueChanged;

    RectTransform* content() const { return content_.get(); }
    void SetContent(RectTransform* content);
    RectTransform* viewport() const;
    void SetViewport(RectTransform* viewport);

    bool inertia = true;
    float decelerationRate = 0.135f;
    float elasticity = 0.1f;
    bool elastic = true;

    glm::vec2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = glm::vec2(0.0f); }
    // 0 with the content's bottom at the viewport's bottom, 1 with its top at the viewport's top.
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);
    // The content's anchored position; a change is reported to the listeners.
    void SetContentPosition(glm::vec2 position);

    bool WantsDrag() const override { return true; }
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    void LateUpdate() override;
    // "content": "@path", "viewport": "@path", "inertia", "decelerationRate", "elasticity", "elastic".
    void Load(const PrefabNode& node, Resolver& resolver) override;

protected:
    void OnCloned(const CloneMap& map) override;

private:
    struct Bounds {
        float min = 0.0f;
        float max = 0.0f;
    };
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;
    // How far the content must move (in y) to sit inside the viewport again after moving by delta.
    float Offset(float delta) const;
    float LocalY(glm::vec2 screen) const;

    Handle<RectTransform> content_;
    Handle<RectTransform> viewport_;
    glm::vec2 velocity_{0.0f};
    glm::vec2 previous_{0.0f};
    float pointerStart_ = 0.0f;
    glm::vec2 contentStart_{0.0f};
    bool dragging_ = false;
    bool hasPrevious_ = false;
};

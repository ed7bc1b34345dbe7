#pragma once
#include <array>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

// The rectangle of an interface object, laid out inside its parent's rectangle as the phone engine
// does it: anchors (fractions of the parent rectangle), a pivot (fraction of its own rectangle), the
// anchored position (the pivot's offset from the anchors' reference point) and the size delta (what
// the size adds to the distance between the anchors). The object's Transform keeps the local
// position; the anchored position is that position seen from the anchors, and it is what stays put
// when the parent's rectangle changes size. Every object under a Canvas that lays out, draws or
// takes input carries one; templates give it with the object key "rect".
class RectTransform : public Component {
public:
    // A rectangle in the object's own space: min is the bottom-left corner relative to the pivot.
    struct Rect {
        glm::vec2 min{0.0f};
        glm::vec2 size{0.0f};
        glm::vec2 max() const { return min + size; }
        glm::vec2 center() const { return min + size * 0.5f; }
        bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
    };
    enum class Axis { Horizontal, Vertical };

    // The object's RectTransform, added with the defaults when it has none.
    static RectTransform& Of(GameObject& object);

    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    glm::vec2 anchoredPosition() const;
    glm::vec2 offsetMin() const;
    glm::vec2 offsetMax() const;
    // Anchors and pivot keep the anchored position and size delta; the rectangle moves instead.
    void SetAnchorMin(glm::vec2 value);
    void SetAnchorMax(glm::vec2 value);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 value);
    void SetSizeDelta(glm::vec2 value) { sizeDelta_ = value; }
    void SetAnchoredPosition(glm::vec2 value);
    void SetOffsetMin(glm::vec2 value);
    void SetOffsetMax(glm::vec2 value);
    // Width or height, whatever the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors at the parent's corners and no offsets: the parent's rectangle exactly.
    void StretchToParent();

    // The rectangle from the parent's present size.
    Rect rect() const;
    glm::vec2 size() const { return rect().size; }
    float zRotation() const;
    void SetZRotation(float degrees);
    // The parent's RectTransform; nullptr at the top of an interface tree.
    RectTransform* parentRect() const;
    // Corners in world space (the canvas's units for a canvas at the origin): bottom-left,
    // top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> GetWorldCorners() const;

    // Moves the local position after the parent's rectangle changed, so the anchored position stays;
    // the canvas calls it top-down before laying out, hit-testing and drawing. After a change of
    // parent the local position is kept instead.
    void Refresh();

    // "rect": {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "size" (the size delta),
    // "offsetMin", "offsetMax", "stretch": true, "scale", "rotation" (z degrees)}. The size delta
    // defaults to 100 on an axis whose anchors meet and to 0 on a stretched one.
    void LoadRect(const PrefabNode& node);

private:
    glm::vec2 AnchorReference() const;

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 sizeDelta_{100.0f};
    // The parent's rectangle, looked up again only when the parent changes: every rect() asks for it.
    mutable const Transform* cachedParentTransform_ = nullptr;
    mutable Handle<RectTransform> cachedParent_;
    glm::vec2 lastReference_{0.0f};
    const Transform* lastParent_ = nullptr;
    bool parentKnown_ = false;
};

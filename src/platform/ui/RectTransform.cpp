/*
 * Computes an object's rectangle from its parent's and keeps its Transform in step. Sizes are not
 * stored: rect() works them out through the chain of parents at each call. The position lives in
 * the Transform, and the anchored position is its distance from a reference point that depends on
 * the parent's rectangle, the anchors and the pivot. The last reference used is remembered, so
 * Refresh can shift the object by the difference once the parent has been resized.
 */
#include "platform/ui/RectTransform.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabNode.h"
#include "platform/engine/Transform.h"

RectTransform& RectTransform::Of(GameObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
    return object.AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
    const Transform* parent = transform().parent();
    if (!parent) return nullptr;
    // The handle is tested as well as the Transform, because the cached component may be gone or
    // on its way out. A failed lookup is not cached, so a RectTransform added to the parent later
    // is found.
    if (parent == cachedParentTransform_) {
        if (RectTransform* cached = cachedParent_.get(); cached && !cached->isDestroying()) return cached;
    }
    RectTransform* found = parent->gameObject().GetComponent<RectTransform>();
    if (found) {
        cachedParentTransform_ = parent;
        cachedParent_ = found;
    }
    return found;
}

// With a parent 800 wide, anchors at 0.25 and 0.75 and a delta of -20, the width is 400 - 20 =
// 380, and a pivot of 0.5 puts min at -190. Without a parent rectangle the size is the delta
// alone.
RectTransform::Rect RectTransform::rect() const {
    const RectTransform* parent = parentRect();
    const glm::vec2 parentSize = parent ? parent->rect().size : glm::vec2(0.0f);
    Rect r;
    r.size = (anchorMax_ - anchorMin_) * parentSize + sizeDelta_;
    r.min = -pivot_ * r.size;
    return r;
}

// The point between the anchors at the pivot's fraction, in the parent's space. For a parent
// spanning -400 to 400, anchors 0 and 1 with pivot 0.25 give -400 + 800 * 0.25 = -200.
glm::vec2 RectTransform::AnchorReference() const {
    const RectTransform* parent = parentRect();
    if (!parent) return glm::vec2(0.0f);
    const Rect pr = parent->rect();
    return pr.min + pr.size * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

void RectTransform::Refresh() {
    const Transform* parent = transform().parent();
    const glm::vec2 reference = AnchorReference();
    // Shifts only when the old reference belongs to the same parent; otherwise it is just recorded
    // below. An object anchored to the right edge of a centred parent growing from 800 to 1000
    // sees its reference go from 400 to 500 and moves by 100.
    if (parentKnown_ && parent == lastParent_ && reference != lastReference_) {
        glm::vec3 p = transform().localPosition();
        p.x += reference.x - lastReference_.x;
        p.y += reference.y - lastReference_.y;
        transform().SetLocalPosition(p);
    }
    lastReference_ = reference;
    lastParent_ = parent;
    parentKnown_ = true;
}

glm::vec2 RectTransform::anchoredPosition() const {
    const glm::vec3 p = transform().localPosition();
    // Until Refresh has run, the local position still belongs to the old reference; measuring from
    // the new one would make the anchored position appear to jump.
    const glm::vec2 reference = (parentKnown_ && transform().parent() == lastParent_) ? lastReference_ : AnchorReference();
    return glm::vec2(p.x, p.y) - reference;
}

void RectTransform::SetAnchoredPosition(glm::vec2 value) {
    const glm::vec2 reference = AnchorReference();
    glm::vec3 p = transform().localPosition();
    p.x = reference.x + value.x;
    p.y = reference.y + value.y;
    transform().SetLocalPosition(p);
    // Recorded with the position so the next Refresh does not apply the same shift again.
    lastReference_ = reference;
    lastParent_ = transform().parent();
    parentKnown_ = true;
}

void RectTransform::SetAnchorMin(glm::vec2 value) {
    // Read before the anchor changes, because the reference may be computed from the anchors; the
    // other anchor and pivot setters keep this order too.
    const glm::vec2 position = anchoredPosition();
    anchorMin_ = value;
    SetAnchoredPosition(position);
}

void RectTransform::SetAnchorMax(glm::vec2 value) {
    const glm::vec2 position = anchoredPosition();
    anchorMax_ = value;
    SetAnchoredPosition(position);
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    const glm::vec2 position = anchoredPosition();
    anchorMin_ = min;
    anchorMax_ = max;
    SetAnchoredPosition(position);
}

void RectTransform::SetPivot(glm::vec2 value) {
    const glm::vec2 position = anchoredPosition();
    pivot_ = value;
    SetAnchoredPosition(position);
}

glm::vec2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
glm::vec2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (glm::vec2(1.0f) - pivot_); }

// Moves the lower left edges and leaves the upper right ones. With size 100, pivot 0.5 and
// position 0, going from -50 to -30 makes the size 80 and the position 10, so the far edge stays
// at 50.
void RectTransform::SetOffsetMin(glm::vec2 value) {
    const glm::vec2 offset = value - offsetMin();
    const glm::vec2 position = anchoredPosition();
    sizeDelta_ -= offset;
    SetAnchoredPosition(position + offset * (glm::vec2(1.0f) - pivot_));
}

void RectTransform::SetOffsetMax(glm::vec2 value) {
    const glm::vec2 offset = value - offsetMax();
    const glm::vec2 position = anchoredPosition();
    sizeDelta_ += offset;
    // The mirror case: the pivot moves by its own fraction of the growth, which holds the lower
    // left edges still.
    SetAnchoredPosition(position + offset * pivot_);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    const RectTransform* parent = parentRect();
    const float parentSize = parent ? parent->rect().size[i] : 0.0f;
    // Takes off what the anchors already span: a width of 300 under a parent of 800 with anchors 0
    // and 1 needs a delta of -500. It holds for the parent's present size only.
    sizeDelta_[i] = size - (anchorMax_[i] - anchorMin_[i]) * parentSize;
}

void RectTransform::StretchToParent() {
    anchorMin_ = glm::vec2(0.0f);
    anchorMax_ = glm::vec2(1.0f);
    sizeDelta_ = glm::vec2(0.0f);
    // Zero puts the pivot on the reference point, which matches the parent's rectangle for any
    // pivot.
    SetAnchoredPosition(glm::vec2(0.0f));
}

float RectTransform::zRotation() const { return transform().localEulerAngles().z; }

void RectTransform::SetZRotation(float degrees) {
    glm::vec3 e = transform().localEulerAngles();
    e.z = degrees;
    transform().SetLocalEulerAngles(e);
}

// Corners go through the full matrix, so with rotation they need not form an upright box.
std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    const Rect r = rect();
    const glm::mat4 m = transform().localToWorldMatrix();
    const glm::vec2 lo = r.min;
    const glm::vec2 hi = r.max();
    return {glm::vec3(m * glm::vec4(lo.x, lo.y, 0, 1)), glm::vec3(m * glm::vec4(lo.x, hi.y, 0, 1)),
            glm::vec3(m * glm::vec4(hi.x, hi.y, 0, 1)), glm::vec3(m * glm::vec4(hi.x, lo.y, 0, 1))};
}

// Anchors, pivot and size are set before the position, whose reference is computed from the
// anchors, the pivot and the present parent. Absent keys mostly keep present values, but the
// anchored position falls back to zero.
void RectTransform::LoadRect(const PrefabNode& node) {
    anchorMin_ = node.GetVec2("anchorMin", anchorMin_);
    anchorMax_ = node.GetVec2("anchorMax", anchorMax_);
    if (node.GetBool("stretch", false)) {
        anchorMin_ = glm::vec2(0.0f);
        anchorMax_ = glm::vec2(1.0f);
    }
    pivot_ = node.GetVec2("pivot", pivot_);
    glm::vec2 fallback = sizeDelta_;
    for (int i = 0; i < 2; ++i) {
        // A delta left from a fixed size would make a stretched axis overshoot its anchors.
        if (anchorMin_[i] != anchorMax_[i]) fallback[i] = 0.0f;
    }
    sizeDelta_ = node.GetVec2(node.Has("size") ? "size" : "sizeDelta", fallback);
    SetAnchoredPosition(node.GetVec2("anchoredPosition", glm::vec2(0.0f)));
    // Offsets come last because they adjust the size and position already loaded, each moving its
    // own pair of edges.
    if (node.Has("offsetMin")) SetOffsetMin(node.GetVec2("offsetMin"));
    if (node.Has("offsetMax")) SetOffsetMax(node.GetVec2("offsetMax"));
    if (node.Has("scale")) {
        // A single number scales all three axes alike.
        if (node.json()["scale"].is_number()) transform().SetLocalScale(glm::vec3(node.GetFloat("scale", 1.0f)));
        else transform().SetLocalScale(node.GetVec3("scale", glm::vec3(1.0f)));
    }
    if (node.Has("rotation")) SetZRotation(node.GetFloat("rotation"));
}

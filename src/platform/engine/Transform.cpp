/*
 * Keeps an object's place in the tree and converts between local and world space. Position,
 * rotation and scale are stored relative to the parent; world values are worked out by walking up
 * the parents, and the world matrix and rotation are then kept. A change to a local value must be
 * followed by Moved, which drops the kept values here and in the whole subtree. Each parent owns
 * its children, while the engine holds the roots.
 */
#include "platform/engine/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Euler.h"
#include "platform/engine/GameObject.h"

Transform::Transform(GameObject& owner) : owner_(owner) {}

Transform::~Transform() = default;

// An index out of range, negative ones included, throws std::out_of_range.
Transform& Transform::GetChild(int index) const { return children_.at(static_cast<size_t>(index))->transform(); }

int Transform::GetSiblingIndex() const {
    if (!parent_) return owner_.engine().RootIndex(owner_);
    const auto& siblings = parent_->children_;
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == &owner_) return static_cast<int>(i);
    }
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        owner_.engine().MoveRoot(owner_, index);
        return;
    }
    auto& siblings = parent_->children_;
    const int from = GetSiblingIndex();
    if (from < 0) return;
    owner_.engine().OnTreeChanged();
    auto moved = std::move(siblings[static_cast<size_t>(from)]);
    siblings.erase(siblings.begin() + from);
    // The index counts positions after the removal: moving A to 2 in A, B, C, D gives B, C, A, D.
    const int to = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + to, std::move(moved));
}

// Under a parent, the huge index is clamped to the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Walks down one name per segment, so "Panel/Title" finds the child Panel and then its child
// Title. Empty segments are skipped and an empty path returns this transform. The first child with
// a matching name is taken without going back: a Title under a second Panel is not found.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (segment.empty()) continue;
        const Transform* next = nullptr;
        for (const auto& child : current->children_) {
            if (child->name() == segment) {
                next = &child->transform();
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

std::string Transform::path() const {
    std::string result = owner_.name();
    for (const Transform* t = parent_; t; t = t->parent_) result = t->owner_.name() + "/" + result;
    return result;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // A move under itself or a descendant would make a cycle, and the loops that walk up the
    // parents would never end.
    if (parent && parent->IsChildOf(*this)) {
        Debug::LogError("Transform.SetParent: cannot move \"" + owner_.name() + "\" under its own descendant");
        return;
    }
    // The world matrix and active state depend on the parent chain, so both are read before it
    // changes.
    const glm::mat4 world = localToWorldMatrix();
    const bool wasActive = owner_.activeInHierarchy();
    Engine& engine = owner_.engine();

    // Holds the object while it belongs to neither list; without it, erasing the old slot would
    // destroy this transform in the middle of the move.
    std::unique_ptr<GameObject> self;
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == &owner_; });
        if (it == siblings.end()) return;
        self = std::move(*it);
        siblings.erase(it);
    } else {
        engine.TakeRoot(owner_, self);
        if (!self) return;
    }
    parent_ = parent;
    engine.OnTreeChanged();
    if (parent) {
        parent->children_.push_back(std::move(self));
    } else {
        // A mark set before the object had a parent does not carry over when it becomes a root
        // again.
        owner_.persistent_ = false;
        engine.AddRoot(std::move(self));
    }

    // Needed even when the local values stay the same, since the world values kept under the old
    // parent are now wrong.
    Moved();
    if (worldPositionStays) {
        // Solves parent * local = world for the local matrix. Skew is discarded, so under a
        // rotated parent with uneven scale the old shape may not be matched exactly. If the matrix
        // cannot be decomposed, the local values stay as they were.
        const glm::mat4 local = parent ? parent->worldToLocalMatrix() * world : world;
        glm::vec3 scale, translation, skew;
        glm::vec4 perspective;
        glm::quat orientation;
        if (glm::decompose(local, scale, orientation, translation, skew, perspective)) {
            position_ = translation;
            SetLocalRotation(orientation);
            scale_ = scale;
            Moved();
        }
    }
    engine.OnActiveChanged(owner_, wasActive);
}

void Transform::Moved() {
    worldKept_ = false;
    worldRotationKept_ = false;
    // One edit can raise this more than once, as SetParent does, so it shows that something
    // changed, not how many edits were made.
    ++worldChanges_;
    for (const auto& child : children_) child->transform_.Moved();
}

void Transform::SetLocalRotation(const glm::quat& rotation) {
    rotation_ = glm::normalize(rotation);
    // The stored angles no longer describe the new rotation, so the next read derives them from
    // the quaternion.
    eulerHintValid_ = false;
    Moved();
}

glm::vec3 Transform::localEulerAngles() const {
    return eulerHintValid_ ? eulerHint_ : Euler::FromQuat(rotation_);
}

// Keeps the angles as given beside the quaternion: after setting (0, 370, 0), localEulerAngles
// returns 370 and not an equivalent angle.
void Transform::SetLocalEulerAngles(glm::vec3 degrees) {
    rotation_ = Euler::ToQuat(degrees);
    eulerHint_ = degrees;
    eulerHintValid_ = true;
    Moved();
}

glm::mat4 Transform::localMatrix() const {
    // Built as translate * rotate * scale, so a point is scaled first, then turned, then moved.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position_);
    m *= glm::mat4_cast(rotation_);
    return glm::scale(m, scale_);
}

glm::mat4 Transform::localToWorldMatrix() const {
    if (worldKept_) return world_;
    // Multiplied from the object up, as always: a kept value must match a fresh one exactly.
    glm::mat4 m = localMatrix();
    for (const Transform* t = parent_; t; t = t->parent_) m = t->localMatrix() * m;
    world_ = m;
    worldKept_ = true;
    return m;
}

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(position_) : position_;
}

void Transform::SetPosition(glm::vec3 position) {
    // With an unrotated parent at (10, 0, 0) and scale 2, world (14, 0, 0) is stored as local (2,
    // 0, 0).
    position_ = parent_ ? parent_->InverseTransformPoint(position) : position;
    Moved();
}

glm::quat Transform::rotation() const {
    if (worldRotationKept_) return worldRotation_;
    glm::quat q = rotation_;
    for (const Transform* t = parent_; t; t = t->parent_) q = t->rotation_ * q;
    worldRotation_ = q;
    worldRotationKept_ = true;
    return q;
}

void Transform::SetRotation(const glm::quat& rotation) {
    // World rotation is parent * local, so the parent's inverse goes on the left.
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * rotation : rotation);
}

glm::vec3 Transform::eulerAngles() const { return parent_ ? Euler::FromQuat(rotation()) : localEulerAngles(); }

// A root keeps the given angles exactly; a child goes through quaternions, so eulerAngles may
// return different numbers for the same rotation.
void Transform::SetEulerAngles(glm::vec3 degrees) {
    if (!parent_) {
        SetLocalEulerAngles(degrees);
        return;
    }
    SetRotation(Euler::ToQuat(degrees));
}

// Multiplies the scales per axis and ignores rotation, so it is exact only without turned children
// under uneven scale. A child turned 90 degrees about z under scale (2, 1, 1) reports 2 on x,
// though its own y axis is the one stretched.
glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = scale_;
    for (const Transform* t = parent_; t; t = t->parent_) s *= t->scale_;
    return s;
}

glm::vec3 Transform::TransformPoint(glm::vec3 point) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 point) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::TransformDirection(glm::vec3 direction) const { return rotation() * direction; }

glm::vec3 Transform::InverseTransformDirection(glm::vec3 direction) const {
    return glm::inverse(rotation()) * direction;
}

glm::vec3 Transform::TransformVector(glm::vec3 vector) const {
    // The zero w leaves out the translation; rotation and scale still apply, unlike in
    // TransformDirection.
    return glm::vec3(localToWorldMatrix() * glm::vec4(vector, 0.0f));
}

void Transform::Translate(glm::vec3 delta, bool inWorldSpace) {
    if (inWorldSpace) {
        SetPosition(position() + delta);
    } else {
        // The delta is turned to the object's axes but not scaled, so its length is in world
        // units.
        SetPosition(position() + TransformDirection(delta));
    }
}

void Transform::Rotate(glm::vec3 degrees, bool inWorldSpace) {
    const glm::quat turn = Euler::ToQuat(degrees);
    if (inWorldSpace) {
        // Multiplying on the left turns about the world axes; on the right, as below, about the
        // object's own.
        SetRotation(turn * rotation());
    } else {
        SetLocalRotation(rotation_ * turn);
    }
}

void Transform::LookAt(glm::vec3 worldTarget, glm::vec3 worldUp) {
    const glm::vec3 forward = worldTarget - position();
    // A target at the object's own position gives no direction, so the rotation is left alone.
    if (glm::length(forward) < 1e-6f) return;
    const glm::vec3 f = glm::normalize(forward);
    glm::vec3 r = glm::cross(worldUp, f);
    // A target straight along worldUp makes the cross product vanish, so the z axis is used
    // instead: f = (0, 1, 0) gives r = (-1, 0, 0).
    if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(0, 0, 1), f);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    // The columns are the object's x, y and z axes in world space, so z points at the target. With
    // up (0, 1, 0) and f = (0, 0, 1) the result is no rotation.
    SetRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

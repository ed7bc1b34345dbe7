#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

class GameObject;

// Where an object stands: its parent, its ordered children (which it owns), and its local
// position, rotation and scale; world values are computed through the parents. Every GameObject
// has exactly one. Left-handed: y up, z forward, x right; Euler angles in degrees, applied z, x, y.
// The world matrix and rotation are kept once computed, until the object or a parent moves or is
// moved elsewhere in the tree, so objects that stand still cost nothing each frame; a kept value is
// the one a fresh computation gives, to the bit.
class Transform {
public:
    explicit Transform(GameObject& owner);
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    // Hierarchy
    Transform* parent() const { return parent_; }
    // Moves the object under parent (nullptr: to the top of the scene). With worldPositionStays the
    // world pose is kept, otherwise the local values are.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform& GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A descendant by name or by path ("Window/0.BtnClose"), inactive ones included.
    Transform* Find(std::string_view path) const;
    Transform& root();
    bool IsChildOf(const Transform& ancestor) const;
    // "Root/Child/Grandchild"
    std::string path() const;

    // Local values
    glm::vec3 localPosition() const { return position_; }
    void SetLocalPosition(glm::vec3 position) {
        position_ = position;
        Moved();
    }
    glm::quat localRotation() const { return rotation_; }
    void SetLocalRotation(const glm::quat& rotation);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(glm::vec3 degrees);
    glm::vec3 localScale() const { return scale_; }
    void SetLocalScale(glm::vec3 scale) {
        scale_ = scale;
        Moved();
    }

    // World values
    glm::vec3 position() const;
    void SetPosition(glm::vec3 position);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& rotation);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(glm::vec3 degrees);
    glm::vec3 lossyScale() const;

    glm::mat4 localMatrix() const;
    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(glm::vec3 point) const;
    glm::vec3 InverseTransformPoint(glm::vec3 point) const;
    // Directions turn only; vectors also scale.
    glm::vec3 TransformDirection(glm::vec3 direction) const;
    glm::vec3 InverseTransformDirection(glm::vec3 direction) const;
    glm::vec3 TransformVector(glm::vec3 vector) const;

    glm::vec3 forward() const { return TransformDirection({0, 0, 1}); }
    glm::vec3 right() const { return TransformDirection({1, 0, 0}); }
    glm::vec3 up() const { return TransformDirection({0, 1, 0}); }

    // Moves in local axes (self) or world axes.
    void Translate(glm::vec3 delta, bool inWorldSpace = false);
    // Turns by Euler degrees about the local axes (self) or the world axes.
    void Rotate(glm::vec3 degrees, bool inWorldSpace = false);
    void LookAt(glm::vec3 worldTarget, glm::vec3 worldUp = {0, 1, 0});

    // Counts the changes of the world pose (its own or a parent's move, a new parent): a value
    // kept against an unchanged count is still true.
    std::uint64_t worldChanges() const { return worldChanges_; }

private:
    friend class GameObject;
    friend class Engine;

    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    glm::vec3 position_{0.0f};
    glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale_{1.0f};
    // The angles last set, returned as long as the rotation was not set another way.
    glm::vec3 eulerHint_{0.0f};
    bool eulerHintValid_ = true;

    // The object and everything under it stand elsewhere in the world now.
    void Moved();
    mutable glm::mat4 world_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool worldKept_ = false;
    mutable bool worldRotationKept_ = false;
    std::uint64_t worldChanges_ = 0;
};

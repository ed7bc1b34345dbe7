#pragma once
#include <memory>
#include <string>
#include <type_traits>

#include "platform/engine/EngineObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Sequence.h"

class GameObject;
class Transform;
class Collider;
class PrefabNode;
class Resolver;
class CloneMap;

// The base of every behaviour attached to a GameObject. The engine calls the lifecycle methods in
// the frame order of the main loop: Awake once when the object is first active, OnEnable/OnDisable
// as the component becomes active and enabled or stops being so, Start once before its first
// FixedUpdate or Update, FixedUpdate each fixed step, Update and LateUpdate each frame, OnDestroy
// when it is destroyed (only if it was awoken). Sequences started on a component end with it.
class Component : public EngineObject {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Starts a timed sequence owned by this component: it runs at once up to its first wait and
    // ends when it returns, when stopped, or when this component is destroyed or its object deactivated.
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(const SequenceHandle& sequence);
    void StopAllSequences();

    // Destroy was called on it or its object.
    bool isDestroying() const;
    // A copy of this component's settings for Instantiate of a live object; nullptr when its type
    // cannot be copied.
    std::unique_ptr<Component> Clone() const { return cloner_ ? cloner_(*this) : nullptr; }
    using CloneFn = std::unique_ptr<Component> (*)(const Component&);
    // Set by AddComponent<T> and the registry; the copier of the concrete type.
    void SetCloner(CloneFn cloner) { cloner_ = cloner; }
    template <class T>
    static std::unique_ptr<Component> CloneAs(const Component& original);

    // Reads settings from a template entry; references to other objects go through the resolver.
    virtual void Load(const PrefabNode& node, Resolver& resolver);
    // After a live object was copied: point references into the original's tree at the copy.
    virtual void OnCloned(const CloneMap& map);

    // Lifecycle; all optional.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }

protected:
    // A copy keeps the settings (enabled flag and the derived class's fields), never the identity.
    Component(const Component& other) : EngineObject(other), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;

private:
    friend class GameObject;
    friend class Engine;

    GameObject* owner_ = nullptr;
    CloneFn cloner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool pendingDestroy_ = false;
    bool destroyed_ = false;     // OnDestroy ran
};

#include "platform/engine/GameObject.h"

template <class T>
std::unique_ptr<Component> Component::CloneAs(const Component& original) {
    if constexpr (std::is_copy_constructible_v<T>) {
        return std::make_unique<T>(static_cast<const T&>(original));
    } else {
        return nullptr;
    }
}

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

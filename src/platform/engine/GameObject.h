#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/EngineObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Transform.h"

class Component;
class Engine;

// An object of the scene: name, tag, layer, own active flag (effective only when every parent is
// active too), its Transform and its components, which it owns. Created with GameObject::Create,
// removed with Destroy at the end of the frame. Found by name or path.
class GameObject final : public EngineObject {
    struct Key {};

public:
    // A new object at the top of the scene or under parent. While the engine is building a
    // template or scene, Awake waits until the whole tree is built.
    static GameObject& Create(std::string name, Transform* parent = nullptr);
    // An active object by name or path ("Window/0.BtnClose"): the first segment anywhere in the
    // scene, the rest below it. nullptr when none.
    static GameObject* Find(std::string_view path);
    // The first active object with the tag.
    static GameObject* FindWithTag(std::string_view tag);
    // The first component of the type anywhere in the scene, in tree order (active objects only
    // unless asked), and all of them.
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

    GameObject(Key, Engine& engine, std::string name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    // Destroy was called on it or a parent; it goes at the end of the frame and takes no more callbacks.
    bool isDestroying() const;
    bool persistent() const;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Engine& engine() const { return engine_; }

    // Components
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    Component& AddComponent(std::unique_ptr<Component> component);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    int componentCount() const { return static_cast<int>(components_.size()); }
    Component& GetComponentAt(int index) const { return *components_[index]; }

private:
    friend class Engine;
    friend class Transform;
    friend class Component;

    Engine& engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool building_ = false;       // under construction by the template loader: no lifecycle yet
    bool pendingDestroy_ = false;
    bool persistent_ = false;     // meaningful on roots: kept across scene loads
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    ref.SetCloner(&Component::CloneAs<T>);
    AddComponent(std::move(component));
    return ref;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (c->pendingDestroy_) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_) {
        if (c->pendingDestroy_) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
    }
    return found;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (const auto& child : transform_.children_) {
        if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    if (!includeInactive && !activeInHierarchy()) return found;
    for (T* t : GetComponents<T>()) found.push_back(t);
    for (const auto& child : transform_.children_) {
        for (T* t : child->GetComponentsInChildren<T>(includeInactive)) found.push_back(t);
    }
    return found;
}

template <class T>
std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> found;
    const Engine* engine = Engine::Current();
    if (!engine) return found;
    for (const auto& root : engine->roots()) {
        if (root->isDestroying()) continue;
        for (T* t : root->GetComponentsInChildren<T>(includeInactive)) {
            if (!t->isDestroying()) found.push_back(t);
        }
    }
    return found;
}

template <class T>
T* GameObject::FindObjectOfType(bool includeInactive) {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        if (auto* c = t->gameObject().GetComponent<T>()) return c;
    }
    return nullptr;
}

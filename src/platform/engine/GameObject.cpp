/*
 * Answers questions about the tree by walking parent links up from the object's own transform;
 * nothing is cached, so a change on a parent shows at the next call. Changes that bear on
 * callbacks are stored here first and then reported to the engine.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"

GameObject::GameObject(Key, Engine& engine, std::string name)
    : engine_(engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name, Transform* parent) {
    Engine* engine = Engine::Current();
    if (!engine) {
        // Only reachable from code running without an engine, which is a programming error.
        Debug::LogError("GameObject.Create without a running engine");
        std::abort();
    }
    return engine->CreateObject(std::move(name), parent);
}

GameObject* GameObject::Find(std::string_view path) {
    Engine* engine = Engine::Current();
    return engine ? engine->Find(path, false) : nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    Engine* engine = Engine::Current();
    return engine ? engine->FindWithTag(tag) : nullptr;
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        if (!t->gameObject().activeSelf_) return false;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    // Read before the flag flips, as it cannot be worked out afterwards. Under an inactive parent
    // it is false before and after, so the effective state did not change.
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    engine_.OnActiveChanged(*this, was);
}

bool GameObject::isDestroying() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        if (t->gameObject().pendingDestroy_) return true;
    }
    return false;
}

bool GameObject::persistent() const {
    // Only the root's flag counts, so a child answers for its whole tree.
    const Transform* t = &transform_;
    while (t->parent()) t = t->parent();
    return t->gameObject().persistent_;
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    // Stays valid after the move below, which hands over the pointer and not the component. The
    // pointer must not be null.
    Component& ref = *component;
    ref.owner_ = this;
    components_.push_back(std::move(component));
    engine_.OnComponentAdded(ref);
    return ref;
}

#pragma once
#include <memory>

class GameObject;
class Component;
class Transform;
class Prefab;

// The common base of everything the object tree owns (objects and components). It carries the
// life token that weak handles watch, and the static helpers game code calls unqualified from a
// component (Destroy, Instantiate, DontDestroyOnLoad), as the engine the game was written for has them.
class EngineObject {
public:
    EngineObject() : life_(std::make_shared<char>(0)) {}
    // A copy is a new object: it never shares the original's identity.
    EngineObject(const EngineObject&) : life_(std::make_shared<char>(0)) {}
    EngineObject& operator=(const EngineObject&) { return *this; }
    virtual ~EngineObject() = default;

    std::weak_ptr<const void> lifeToken() const { return life_; }

    // Destroyed at the end of the frame; null-safe.
    static void Destroy(GameObject* object);
    static void Destroy(GameObject& object) { Destroy(&object); }
    static void Destroy(Component* component);
    static void Destroy(Component& component) { Destroy(&component); }
    // Keeps the object's root across scene loads.
    static void DontDestroyOnLoad(GameObject& object);
    // A copy of a live object (with its children and components), placed under parent.
    static GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
    // An instance of a loaded template; nullptr (and a log line) when there is none.
    static GameObject* Instantiate(const Prefab* prefab, Transform* parent = nullptr);

private:
    std::shared_ptr<char> life_;
};

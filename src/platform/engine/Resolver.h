#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/PrefabNode.h"

// Turns the references of a template or scene file ("@Window/2.Message": a path from the file's
// root; "@" alone: the root itself) into the objects and components of the instance being built.
// A scene file has several roots; there the first segment names one of them. Passed to each
// component's Load; a reference that finds nothing is logged and reads as null.
class Resolver {
public:
    Resolver(std::vector<GameObject*> roots, bool singleRoot, std::string where);

    GameObject* Object(std::string_view reference) const;
    template <class T>
    T* Get(std::string_view reference) const;

    // The same, reading the reference from a setting; null (and no log) when the setting is absent.
    GameObject* Object(const PrefabNode& node, std::string_view key) const;
    template <class T>
    T* Get(const PrefabNode& node, std::string_view key) const;
    template <class T>
    Handle<T> GetHandle(const PrefabNode& node, std::string_view key) const { return Handle<T>(Get<T>(node, key)); }

private:
    std::vector<GameObject*> roots_;
    bool singleRoot_;
    std::string where_;
};

template <class T>
T* Resolver::Get(std::string_view reference) const {
    GameObject* o = Object(reference);
    if (!o) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
        return o;
    } else if constexpr (std::is_same_v<T, Transform>) {
        return &o->transform();
    } else {
        T* c = o->GetComponent<T>();
        if (!c) Debug::LogWarning("Template " + where_ + ": " + std::string(reference) + " has no component of the wanted type");
        return c;
    }
}

template <class T>
T* Resolver::Get(const PrefabNode& node, std::string_view key) const {
    if (!node.Has(key)) return nullptr;
    const std::string ref = node.GetString(key);
    return ref.empty() ? nullptr : Get<T>(ref);
}

#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"

class GameObject;
class PrefabNode;
class Resolver;

// The component types that templates and scenes can name, by their registered type name. Each
// room registers its types in one function of its own (RegisterRunComponents(registry) ...),
// which the app calls at start. Object-level keys other than the engine's own ("rect" for the UI)
// are registered here too, with the handler that reads them.
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    using KeyHandler = std::function<void(GameObject&, const PrefabNode&, Resolver&)>;

    template <class T>
    void Register(std::string typeName) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
        Add(std::move(typeName), [] {
            std::unique_ptr<Component> c = std::make_unique<T>();
            c->SetCloner(&Component::CloneAs<T>);
            return c;
        });
    }
    void Add(std::string typeName, Factory factory);
    bool Has(std::string_view typeName) const;
    // nullptr when the name is unknown.
    std::unique_ptr<Component> Create(std::string_view typeName) const;

    // A handler for an object key such as "rect"; it runs after the object is made and before its components.
    void RegisterObjectKey(std::string key, KeyHandler handler);
    const std::map<std::string, KeyHandler, std::less<>>& objectKeys() const { return keys_; }

private:
    std::map<std::string, Factory, std::less<>> factories_;
    std::map<std::string, KeyHandler, std::less<>> keys_;
};

/*
 * Maps type names to factories and object keys to handlers, each in a sorted map that can be
 * searched by string_view without building a string.
 */
#include "platform/engine/ComponentRegistry.h"

#include "platform/engine/Debug.h"

void ComponentRegistry::Add(std::string typeName, Factory factory) {
    // The later registration still wins; the check comes first because typeName is moved from
    // below.
    if (factories_.count(typeName)) Debug::LogWarning("Component type registered twice: " + typeName);
    factories_[std::move(typeName)] = std::move(factory);
}

bool ComponentRegistry::Has(std::string_view typeName) const { return factories_.find(typeName) != factories_.end(); }

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view typeName) const {
    auto it = factories_.find(typeName);
    return it == factories_.end() ? nullptr : it->second();
}

void ComponentRegistry::RegisterObjectKey(std::string key, KeyHandler handler) { keys_[std::move(key)] = std::move(handler); }

/*
 * Walks a template entry depth first, making objects and components and noting each component with
 * its JSON in loads_; LoadSettings then goes through that list once the objects exist, so
 * references can point forward. An entry with "prefab" goes to a nested builder with its own
 * loads_ and its own reference scope, while the object count and the refused flag are shared
 * through expansion_. A failure is logged and costs the entry concerned, not the whole build.
 */
#include "platform/engine/PrefabBuilder.h"

#include <exception>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/PrefabNode.h"
#include "platform/engine/Resolver.h"
#include "platform/engine/Resources.h"

// The flag only quiets later refusals; the cut itself is the nullptr that BuildObject returns
// after the call.
void PrefabBuilder::Refuse(const std::string& why) {
    if (expansion_.refused) return;
    expansion_.refused = true;
    Debug::LogError("Template " + where_ + ": " + why + "; the rest is left out");
}

GameObject* PrefabBuilder::BuildObject(const nlohmann::json& entry, Transform* parent, int depth) {
    if (!entry.is_object()) {
        Debug::LogError("Template " + where_ + ": an object entry is not a JSON object");
        return nullptr;
    }
    // Depth 32 is still built. If a template's root has a child that places the same template, the
    // roots land at depths 0, 2, 4 and so on up to 32, and the placing child at 33 is refused.
    if (depth > kMaxDepth) {
        Refuse("objects nested too deep");
        return nullptr;
    }
    const PrefabNode node(entry, where_);
    GameObject* object = nullptr;

    if (node.Has("prefab")) {
        // Another template placed here; its own references resolve within it.
        const std::string path = node.GetString("prefab");
        auto inner = Resources::LoadPrefab(path);
        if (!inner) return nullptr;
        if (depth + 1 > kMaxDepth) {
            Refuse("objects nested too deep");
            return nullptr;
        }
        // inner has to outlive this builder's LoadSettings, since loads_ keeps pointers into that
        // template's JSON.
        PrefabBuilder nested(engine_, path, &expansion_);
        const nlohmann::json* innerRoot = inner->rootEntry();
        if (!innerRoot) return nullptr;
        object = nested.BuildObject(*innerRoot, parent, depth + 1);
        if (!object) return nullptr;
        // Runs before the overrides below are applied. Components and children listed on the
        // placing entry itself join the outer loads_ instead, so their references resolve in the
        // outer file.
        nested.LoadSettings({object}, true);
        if (node.Has("name")) object->SetName(node.GetString("name"));
    } else {
        if (expansion_.objects >= kMaxObjects) {
            Refuse("more than " + std::to_string(kMaxObjects) + " objects");
            return nullptr;
        }
        ++expansion_.objects;
        object = &engine_.CreateObject(node.GetString("name", "GameObject"), parent);
    }

    // For a placed template these act as overrides: a key left out keeps the value the template
    // gave.
    if (node.Has("tag")) object->SetTag(node.GetString("tag"));
    if (node.Has("layer")) object->SetLayer(node.GetInt("layer"));
    if (node.Has("active")) object->SetActive(node.GetBool("active", true));
    if (node.Has("transform")) {
        const PrefabNode t = node.Child("transform");
        Transform& tr = object->transform();
        if (t.Has("position")) tr.SetLocalPosition(t.GetVec3("position"));
        if (t.Has("rotation")) tr.SetLocalEulerAngles(t.GetVec3("rotation"));
        if (t.Has("scale")) tr.SetLocalScale(t.GetVec3("scale", glm::vec3(1.0f)));
    }
    ComponentRegistry& registry = engine_.registry();
    for (const auto& [key, handler] : registry.objectKeys()) {
        if (!node.Has(key)) continue;
        // Handlers run while the tree is still incomplete, so their resolver has no roots and a
        // reference reads as null with a warning.
        Resolver none({}, true, where_);
        try {
            handler(*object, node.Child(key), none);
        } catch (const std::exception& e) {
            Debug::LogError("Template " + where_ + ": \"" + key + "\" failed: " + e.what());
        }
    }

    if (entry.contains("components")) {
        const auto& list = entry["components"];
        if (!list.is_array()) {
            Debug::LogError("Template " + where_ + ": \"components\" of " + object->name() + " is not a list");
        } else {
            for (const auto& c : list) {
                const std::string type = c.is_object() && c.contains("type") && c["type"].is_string()
                                             ? c["type"].get<std::string>() : std::string();
                std::unique_ptr<Component> component = registry.Create(type);
                if (!component) {
                    Debug::LogError("Template " + where_ + ": unknown component type \"" + type + "\" on " + object->name());
                    continue;
                }
                Component& added = object->AddComponent(std::move(component));
                loads_.emplace_back(&added, &c);
            }
        }
    }

    if (entry.contains("children")) {
        const auto& children = entry["children"];
        if (children.is_array()) {
            // A child that fails returns nullptr, which is ignored here, so its siblings are still
            // tried.
            for (const auto& child : children) BuildObject(child, &object->transform(), depth + 1);
        }
    }
    return object;
}

void PrefabBuilder::LoadSettings(const std::vector<GameObject*>& roots, bool singleRoot) {
    Resolver resolver(roots, singleRoot, where_);
    for (auto& [component, json] : loads_) {
        try {
            component->Load(PrefabNode(*json, where_), resolver);
        } catch (const std::exception& e) {
            Debug::LogError("Template " + where_ + ": settings of " + component->name() + " failed: " + e.what());
        }
    }
    // Emptied so that a second call cannot load a component twice.
    loads_.clear();
}

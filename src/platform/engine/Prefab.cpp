/*
 * Turns JSON text into a read-only template and builds object trees from it. Parse hands valid
 * JSON to FromJson, the one place a Prefab is made. Instantiate and BuildScene both open the
 * engine's build, let a PrefabBuilder make the objects, have it load the components' settings,
 * then close the build; settings come last because a reference may name an object built later.
 */
#include "platform/engine/Prefab.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabBuilder.h"

std::shared_ptr<const Prefab> Prefab::Parse(std::string_view text, std::string name) {
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        Debug::LogError("Template " + name + " is not valid JSON");
        return nullptr;
    }
    return FromJson(std::move(json), std::move(name));
}

std::shared_ptr<const Prefab> Prefab::FromJson(nlohmann::json json, std::string name) {
    if (!json.is_object() && !json.is_array()) {
        Debug::LogError("Template " + name + " holds no object");
        return nullptr;
    }
    // The constructor is private, so std::make_shared could not reach it.
    return std::shared_ptr<const Prefab>(new Prefab(std::move(json), std::move(name)));
}

namespace {

// A template is one object; a scene file is a list of them, bare or under "objects".
const nlohmann::json* ObjectList(const nlohmann::json& json) {
    if (json.is_array()) return &json;
    if (json.is_object() && json.contains("objects") && json["objects"].is_array()) return &json["objects"];
    return nullptr;
}

} // namespace

const nlohmann::json* Prefab::rootEntry() const {
    const nlohmann::json* list = ObjectList(json_);
    // A bare object is its own root, while {"objects": [A, B]} gives A and an empty list gives
    // nullptr.
    if (!list) return json_.is_object() ? &json_ : nullptr;
    return list->empty() ? nullptr : &(*list)[0];
}

GameObject* Prefab::Instantiate(Transform* parent) const {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    const nlohmann::json* root = rootEntry();
    if (!root) {
        Debug::LogError("Template " + name_ + " holds no object");
        return nullptr;
    }
    // The checks that return early stand above, so this call meets its EndBuild even when no
    // object comes out.
    engine->BeginBuild();
    PrefabBuilder builder(*engine, name_);
    GameObject* object = builder.BuildObject(*root, parent);
    if (object) {
        builder.LoadSettings({object}, true);
        object->SetName(object->name() + "(Clone)");
    }
    engine->EndBuild();
    return object;
}

std::vector<GameObject*> Prefab::BuildScene() const {
    std::vector<GameObject*> roots;
    Engine* engine = Engine::Current();
    if (!engine) return roots;
    const nlohmann::json* list = ObjectList(json_);
    engine->BeginBuild();
    PrefabBuilder builder(*engine, name_);
    if (list) {
        for (const auto& entry : *list) {
            if (GameObject* o = builder.BuildObject(entry, nullptr)) roots.push_back(o);
        }
    } else if (GameObject* o = builder.BuildObject(json_, nullptr)) {
        roots.push_back(o);
    }
    // With singleRoot false a reference must begin with a root's name, even when the file held one
    // bare object.
    builder.LoadSettings(roots, false);
    engine->EndBuild();
    return roots;
}

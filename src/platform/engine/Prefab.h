#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

class Engine;
class GameObject;
class Transform;

// A loaded object template (a JSON file under assets/Prefabs/, or a scene file's object list):
// objects with name, tag, layer, active, transform (position, rotation in Euler degrees, scale),
// components by registered type name with their settings, children, and "prefab" entries that
// place another template. Instantiate builds the whole tree, lets every component read its
// settings (references resolved within the file), then wakes the tree. Loaded through Resources.
class Prefab {
public:
    // nullptr (and a log line) when the text is not a template.
    static std::shared_ptr<const Prefab> Parse(std::string_view text, std::string name);
    static std::shared_ptr<const Prefab> FromJson(nlohmann::json json, std::string name);

    // The instance's root, named after the template's root with "(Clone)" added; nullptr when
    // the template has no object.
    GameObject* Instantiate(Transform* parent = nullptr) const;
    // A scene file: every top-level object built as a root, names kept.
    std::vector<GameObject*> BuildScene() const;

    // The template's root object entry; nullptr when it has none.
    const nlohmann::json* rootEntry() const;
    const std::string& name() const { return name_; }
    const nlohmann::json& json() const { return json_; }

private:
    Prefab(nlohmann::json json, std::string name) : json_(std::move(json)), name_(std::move(name)) {}

    nlohmann::json json_;
    std::string name_;
};

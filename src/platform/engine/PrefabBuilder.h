#pragma once
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

class Component;
class Engine;
class GameObject;
class Transform;

// Builds object trees from template entries for Prefab: objects and components first, then every
// component's settings with the file's references, for one file at a time. The caller holds the
// engine's build open, so nothing wakes before the whole tree is there.
class PrefabBuilder {
public:
    PrefabBuilder(Engine& engine, std::string where) : engine_(engine), where_(std::move(where)) {}

    GameObject* BuildObject(const nlohmann::json& entry, Transform* parent, int depth = 0);
    // Each component reads its settings; roots are what references start from.
    void LoadSettings(const std::vector<GameObject*>& roots, bool singleRoot);

private:
    Engine& engine_;
    std::string where_;
    std::vector<std::pair<Component*, const nlohmann::json*>> loads_;
};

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
    // What one expansion (a template with every template it places) has made so far; the nested
    // builders of the templates it places share their outer builder's.
    struct Expansion {
        int objects = 0;
        bool refused = false; // a limit was hit and said so; further refusals stay quiet
    };
    // A template that places copies of itself grows without end; one expansion stops here.
    static constexpr int kMaxObjects = 10000;
    static constexpr int kMaxDepth = 32;

    PrefabBuilder(Engine& engine, std::string where, Expansion* expansion = nullptr)
        : engine_(engine), where_(std::move(where)), expansion_(expansion ? *expansion : own_) {}
    PrefabBuilder(const PrefabBuilder&) = delete;
    PrefabBuilder& operator=(const PrefabBuilder&) = delete;

    GameObject* BuildObject(const nlohmann::json& entry, Transform* parent, int depth = 0);
    // Each component reads its settings; roots are what references start from.
    void LoadSettings(const std::vector<GameObject*>& roots, bool singleRoot);

private:
    // Logs why the expansion is cut short, once per expansion.
    void Refuse(const std::string& why);

    Engine& engine_;
    std::string where_;
    Expansion own_;
    Expansion& expansion_;
    std::vector<std::pair<Component*, const nlohmann::json*>> loads_;
};

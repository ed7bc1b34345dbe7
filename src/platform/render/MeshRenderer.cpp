/*
 * Keeps material pointers in step with one ownership flag per slot. Assigning shared materials
 * clears the flags, and asking for a slot's own material clones it once and sets its flag.
 * Template loading uses the same route, so a colour tints a clone and not the loaded material.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/engine/PrefabNode.h"
#include "platform/render/Material.h"
#include "platform/render/RenderAssets.h"

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other), sortingOrder(other.sortingOrder), materials_(other.materials_),
      own_(other.materials_.size(), false) {}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        own_.push_back(false);
    } else {
        materials_[0] = std::move(material);
        own_[0] = false;
    }
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    own_.assign(materials_.size(), false);
}

Material* MeshRenderer::material(std::size_t index) {
    if (index >= materials_.size() || !materials_[index]) return nullptr;
    if (!own_[index]) {
        // The clone takes the slot, so sharedMaterial() also returns it from then on for index 0.
        materials_[index] = std::make_shared<Material>(*materials_[index]);
        own_[index] = true;
    }
    return materials_[index].get();
}

void MeshRenderer::Load(const PrefabNode& node, Resolver&) {
    std::vector<std::string> paths = node.GetStrings("materials");
    // The single "material" goes ahead of the list and so becomes slot 0, the one that "color"
    // tints.
    if (node.Has("material")) paths.insert(paths.begin(), node.GetString("material"));
    if (!paths.empty()) {
        std::vector<std::shared_ptr<Material>> loaded;
        for (const std::string& path : paths) loaded.push_back(RenderAssets::LoadMaterial(path));
        SetSharedMaterials(std::move(loaded));
    }
    if (node.Has("color")) {
        if (materials_.empty()) SetSharedMaterial(std::make_shared<Material>());
        // material(0) returns null for an empty slot and the colour would be lost, so a default
        // material fills it first.
        if (!materials_[0]) materials_[0] = std::make_shared<Material>();
        if (Material* m = material(0)) m->SetMainColor(node.GetVec4("color"));
    }
    sortingOrder = node.GetInt("sortingOrder", sortingOrder);
}

#pragma once
#include <memory>
#include <vector>

#include "platform/engine/Component.h"

class Material;

// Draws the object's MeshFilter mesh with its materials (the first is the one that counts; more are kept
// for objects whose level-of-detail parts are separate renderers). material() gives the object a copy
// of its own on first use, so recolouring one ball leaves the others alone; sharedMaterial() is the
// shared one. The scene walker reads it each frame.
// Template settings: "material": resource path, "materials": [paths], "color": [r,g,b,a] (an own copy
// in that colour), "sortingOrder".
class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    // A copy shares the materials, even one the original had made its own, until material() is asked.
    MeshRenderer(const MeshRenderer& other);

    std::shared_ptr<Material> sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // This renderer's own copy of material `index`; null when there is none at that index.
    Material* material(std::size_t index = 0);

    int sortingOrder = 0;

    void Load(const PrefabNode& node, Resolver& resolver) override;

private:
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> own_;
};

#pragma once
#include <memory>

#include "platform/engine/Component.h"
#include "platform/render/Trail.h"

class Material;

// A trail behind an object (the ball's streak): records the object's world position after each frame's
// updates and is drawn by the scene walker with its material (whose culling should be off).
// Template settings: "time", "startWidth", "endWidth", "minVertexDistance", "emitting", "material",
// "colorOverLifetime" [[r,g,b,a] at the head, [r,g,b,a] at the tail].
class TrailRenderer : public Component {
public:
    void Clear() { trail.Clear(); }
    void LateUpdate() override;
    void OnDisable() override { trail.Clear(); }
    void Load(const PrefabNode& node, Resolver& resolver) override;

    Trail trail;
    std::shared_ptr<Material> material;
};

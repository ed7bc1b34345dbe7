#pragma once
#include <memory>

#include "platform/engine/Component.h"
#include "platform/render/MeshData.h"

class Mesh;

// Which mesh an object shows; a MeshRenderer on the same object draws it. Copies of an object share the
// mesh. Road builders hand it their generated arrays, templates name a shape.
// Template settings: "mesh": "Sphere" | "Quad" | "Box" | "Cylinder", with "radius", "size", "height".
class MeshFilter : public Component {
public:
    MeshFilter() = default;
    // A copy shares the mesh; filling it with SetMeshData then gives the copy a mesh of its own.
    MeshFilter(const MeshFilter& other) : Component(other), mesh_(other.mesh_) {}

    std::shared_ptr<Mesh> mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
    // Gives the object a mesh of its own with these arrays (an existing own mesh is refilled).
    void SetMeshData(MeshData data);

    void Load(const PrefabNode& node, Resolver& resolver) override;

private:
    std::shared_ptr<Mesh> mesh_;
    bool ownMesh_ = false;
};

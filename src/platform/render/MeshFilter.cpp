/*
 * Gives an object its mesh by two routes: arrays handed in at run time fill a mesh of the filter's
 * own, while template settings build a primitive that copies of the object share. The ownership
 * flag picks between refilling the current mesh and replacing it.
 */
#include "platform/render/MeshFilter.h"

#include "platform/engine/Debug.h"
#include "platform/engine/PrefabNode.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshPrimitives.h"

void MeshFilter::SetMeshData(MeshData data) {
    // A copied filter starts with the flag false, so its first call builds a new mesh here and
    // leaves the original's untouched; later calls refill that one.
    if (!mesh_ || !ownMesh_) {
        mesh_ = std::make_shared<Mesh>();
        mesh_->name = gameObject().name();
        ownMesh_ = true;
    }
    mesh_->SetData(std::move(data));
}

void MeshFilter::Load(const PrefabNode& node, Resolver&) {
    if (!node.Has("mesh")) return;
    const std::string shape = node.GetString("mesh");
    MeshData data;
    if (shape == "Sphere")
        data = MeshPrimitives::Sphere(node.GetFloat("radius", 0.5f));
    else if (shape == "Quad")
        data = MeshPrimitives::Quad(node.GetVec2("size", glm::vec2(1.0f)).x, node.GetVec2("size", glm::vec2(1.0f)).y);
    else if (shape == "Box")
        data = MeshPrimitives::Box(node.GetVec3("size", glm::vec3(1.0f)));
    else if (shape == "Cylinder")
        data = MeshPrimitives::Cylinder(node.GetFloat("radius", 0.5f), node.GetFloat("height", 2.0f));
    else {
        Debug::LogWarning("MeshFilter " + node.where() + ": unknown mesh \"" + shape + "\"");
        return;
    }
    mesh_ = std::make_shared<Mesh>(std::move(data), shape);
    ownMesh_ = false; // shared by every copy made from this template
}

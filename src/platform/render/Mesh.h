#pragma once
#include <cstdint>
#include <string>

#include <glm/vec3.hpp>

#include "platform/render/GpuSlot.h"
#include "platform/render/MeshData.h"

// A drawable triangle mesh: the CPU arrays plus their bounds and a version that the renderer compares with
// its GPU copy. Road sections, generated shapes, particle and trail meshes are Meshes; mesh filters hold
// them by shared_ptr and draw items point at them for one frame.
class Mesh {
public:
    Mesh() = default;
    explicit Mesh(MeshData data, std::string meshName = {});
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    const MeshData& Data() const { return data_; }
    // Replaces the arrays; the renderer uploads them again before the next draw. Arrays that do not have one
    // entry per position are dropped (with a warning) rather than read past their end.
    void SetData(MeshData data);
    std::uint64_t Version() const { return version_; }
    bool Empty() const { return data_.positions.empty() || data_.indices.empty(); }

    // Axis-aligned bounds in the mesh's own space.
    glm::vec3 BoundsMin() const { return boundsMin_; }
    glm::vec3 BoundsMax() const { return boundsMax_; }
    glm::vec3 BoundsCenter() const { return (boundsMin_ + boundsMax_) * 0.5f; }
    float BoundsRadius() const;

    std::string name;
    // A hint for meshes rewritten every frame (particles, trails).
    bool dynamic = false;

    GpuSlot& Gpu() const { return gpu_; }

private:
    MeshData data_;
    glm::vec3 boundsMin_{0.0f};
    glm::vec3 boundsMax_{0.0f};
    std::uint64_t version_ = 1;
    mutable GpuSlot gpu_;
};

#pragma once
#include <cstdint>
#include <memory>

// What a renderer keeps on the GPU for one mesh or texture (buffers, a texture name). Meshes and textures
// hold it in a GpuSlot so that GPU copies die with them; only the renderer that made one looks inside.
class GpuResource {
public:
    explicit GpuResource(const void* owner) : owner_(owner) {}
    virtual ~GpuResource() = default;
    GpuResource(const GpuResource&) = delete;
    GpuResource& operator=(const GpuResource&) = delete;

    const void* Owner() const { return owner_; }

private:
    const void* owner_;
};

// The GPU copy of a CPU resource and the CPU version it was made from; a renderer re-uploads when the
// versions differ.
struct GpuSlot {
    std::unique_ptr<GpuResource> resource;
    std::uint64_t version = 0;
};

#pragma once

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

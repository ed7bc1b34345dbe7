#pragma once
#include <cstdint>
#include <memory>

#include "platform/render/GpuResource.h"

// The GPU copy of a CPU resource and the CPU version it was made from; a renderer re-uploads when the
// versions differ.
struct GpuSlot {
    std::unique_ptr<GpuResource> resource;
    std::uint64_t version = 0;
};

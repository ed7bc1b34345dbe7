#pragma once
#include <cstddef>

// What one frame cost the renderer; the draw-cost benchmark and tests read it.
struct RenderStats {
    int cameras = 0;
    std::size_t itemsSubmitted = 0;
    std::size_t itemsCulled = 0;
    std::size_t drawCalls = 0;
    std::size_t triangles = 0;
    // Textures whose mip levels the GPU had to build (a stall on a software GL): those loaded from
    // files come with theirs.
    std::size_t mipmapsBuilt = 0;
};

#pragma once
#include <cstddef>
#include <span>
#include <vector>

#include "platform/render/DrawItem.h"

class RenderCamera;

// Decides what a camera draws and in which order: items without a mesh or material, on a layer the camera
// does not see, or wholly outside its view are left out; the rest go by render queue, opaque ones front to
// back (fewer overdrawn pixels) and transparent ones back to front (so blending composes), ties kept in
// the order submitted. Both renderers use it, so the null renderer's order is the GLES renderer's.
class DrawSorter {
public:
    struct Result {
        std::vector<std::size_t> order; // indices into the submitted items
        std::size_t culled = 0;
    };
    static Result Sort(std::span<const DrawItem> items, const RenderCamera& camera, float aspect);
};

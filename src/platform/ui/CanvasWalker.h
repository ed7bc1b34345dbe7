#pragma once
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

class Canvas;
class Graphic;

// One graphic of a canvas as the walk found it: its matrix into canvas space, the alpha of the
// groups above it, the clip of the masks above it (canvas units: min x, min y, max x, max y), and
// whether it is drawn and can take the pointer.
struct UIGraphicEntry {
    Graphic* graphic = nullptr;
    glm::mat4 toCanvas{1.0f};
    float alpha = 1.0f;
    bool clipped = false;
    glm::vec4 clip{0.0f};
    bool drawn = true;
    bool raycasts = true;
};

// Walks a root canvas in tree order the way drawing and the pointer see it: inactive objects and
// objects at scale 0 are skipped with everything below them; canvas groups multiply alpha and may
// let the pointer through; masks clip what is below them. The renderer and raycaster use it.
class CanvasWalker {
public:
    static void Collect(Canvas& canvas, std::vector<UIGraphicEntry>& out);
};

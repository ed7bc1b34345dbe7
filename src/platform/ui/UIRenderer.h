#pragma once
#include <map>
#include <memory>
#include <vector>

#include "platform/render/DrawItem.h"
#include "platform/ui/CanvasWalker.h"
#include "platform/ui/UIQuad.h"

class Engine;
class Material;
class Mesh;
class Renderer;
class Texture;

// Draws the canvases over the 3D scene through the renderer: after the layout pass it walks every
// root canvas in sort order, turns each graphic's quads into triangles in canvas space with the
// graphic's colour (tint and group alpha applied) and merges neighbours that share a texture and
// a clip into one draw item, drawn in tree order by an orthographic camera that sees the canvas
// exactly. The app's draw hook calls Render after the scene's cameras; it keeps its meshes and
// materials from frame to frame.
class UIRenderer {
public:
    struct Stats {
        std::size_t graphics = 0;
        std::size_t quads = 0;
        std::size_t batches = 0;
    };

    UIRenderer();
    ~UIRenderer();
    UIRenderer(const UIRenderer&) = delete;
    UIRenderer& operator=(const UIRenderer&) = delete;

    void Render(Engine& engine, Renderer& renderer, int width, int height);
    // The layout and the draw items without drawing (the benchmark and headless checks).
    void Build(Engine& engine, int width, int height);
    const std::vector<DrawItem>& items() const { return items_; }
    const Stats& stats() const { return stats_; }

private:
    const Material* MaterialFor(const std::shared_ptr<Texture>& texture);

    std::vector<std::unique_ptr<Mesh>> meshes_;
    std::map<const Texture*, std::pair<std::weak_ptr<Texture>, std::shared_ptr<Material>>> materials_;
    std::shared_ptr<Texture> white_;
    std::vector<UIGraphicEntry> entries_;
    std::vector<UIQuad> quads_;
    std::vector<DrawItem> items_;
    Stats stats_;
    int frames_ = 0;
};

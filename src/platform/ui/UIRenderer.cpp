/*
 * Build turns the visible graphics into draw items, and Render hands those to the renderer with a
 * camera made for the canvas plane. Quads pile up in one mesh for as long as the material and the
 * clip stay the same; a change of either, or the end of the walk, flushes them into a draw item.
 * Meshes and materials are kept between frames, while the draw items are rebuilt, so pointers from
 * items() hold only until the next Build.
 */
#include "platform/ui/UIRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderCamera.h"
#include "platform/render/RenderEnvironment.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace {

// The camera sits this far in front of the canvas plane.
constexpr float kCameraDistance = 500.0f;

// Canvas space has its origin at the centre of the target, and its scale follows the height alone.
// At twice the reference height and 1000 pixels of width, a clip from x -100 to 100 becomes 500 -
// 200 = 300 to 500 + 200 = 700, so x0 is 300 and the width 400.
glm::ivec4 ClipPixels(const glm::vec4& clip, int width, int height) {
    const float scale = static_cast<float>(height) / Canvas::kReferenceHeight;
    const glm::vec2 half(static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f);
    const glm::vec2 lo = half + glm::vec2(clip.x, clip.y) * scale;
    const glm::vec2 hi = half + glm::vec2(clip.z, clip.w) * scale;
    // The edges are rounded, not the sizes, so two clips that share an edge in canvas space also
    // meet at the same pixel.
    const int x0 = static_cast<int>(std::floor(lo.x + 0.5f));
    const int y0 = static_cast<int>(std::floor(lo.y + 0.5f));
    const int x1 = static_cast<int>(std::floor(hi.x + 0.5f));
    const int y1 = static_cast<int>(std::floor(hi.y + 0.5f));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The graphic's rectangle lies wholly outside the clip of the masks above it.
bool OutsideClip(const Graphic& g, const UIGraphicEntry& e) {
    // An empty clip, such as two masks that do not overlap would leave, hides everything under it.
    if (e.clip.z <= e.clip.x || e.clip.w <= e.clip.y) return true;
    const RectTransform::Rect r = g.rectTransform().rect();
    // The four corners are taken to canvas space and boxed, which covers rotated graphics too. The
    // box can be larger than the graphic, so the test may keep one that is really outside but does
    // not drop one that is inside.
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const glm::vec2 c : {r.min, glm::vec2(r.min.x, r.max().y), r.max(), glm::vec2(r.max().x, r.min.y)}) {
        const glm::vec2 p(e.toCanvas * glm::vec4(c, 0.0f, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return hi.x < e.clip.x || hi.y < e.clip.y || lo.x > e.clip.z || lo.y > e.clip.w;
}

} // namespace

UIRenderer::UIRenderer() : white_(Texture::Solid(glm::vec4(1.0f))) {
    white_->name = "ui_white";
    white_->mipmaps = false;
}

UIRenderer::~UIRenderer() = default;

const Material* UIRenderer::MaterialFor(const std::shared_ptr<Texture>& texture) {
    // Graphics without a texture share the white one, so their vertex colour shows unchanged and
    // they can be batched together.
    const std::shared_ptr<Texture>& t = texture ? texture : white_;
    auto it = materials_.find(t.get());
    // The key is a bare address, which a new texture may get after the old one is freed. Comparing
    // the locked pointer catches that, and the entry is then built again.
    if (it != materials_.end() && it->second.first.lock() == t) return it->second.second.get();
    auto m = std::make_shared<Material>(Material::Shader::Unlit);
    m->name = "ui";
    m->transparent = true;
    m->cull = Material::Cull::Off;
    m->depthWrite = false;
    m->fog = false;
    m->SetMainTexture(t);
    materials_[t.get()] = {t, m};
    return m.get();
}

void UIRenderer::Build(Engine& engine, int width, int height) {
    (void)width;
    (void)height;
    Canvas::UpdateLayout(engine);
    // The old draw items point at materials that the sweep below may free, so they are dropped
    // first.
    items_.clear();
    stats_ = {};
    // Materials of textures nobody else holds (texts no longer shown) go now and then.
    if (++frames_ % 120 == 0) {
        for (auto it = materials_.begin(); it != materials_.end();) {
            const auto held = it->second.first.lock();
            // The local pointer is one owner and the material the other, so a count of 2 means
            // nobody else uses the texture.
            if (!held || held.use_count() <= 2) it = materials_.erase(it);
            else ++it;
        }
    }

    MeshData data;
    const Material* batchMaterial = nullptr;
    bool batchClipped = false;
    glm::ivec4 batchClip{0};
    std::size_t used = 0;
    auto flush = [&] {
        if (data.positions.empty()) return;
        if (used == meshes_.size()) {
            // Meshes are held by pointer, so draw items made earlier in this frame stay valid when
            // the list grows. Meshes left over from a busier frame wait here for reuse.
            meshes_.push_back(std::make_unique<Mesh>());
            meshes_.back()->dynamic = true;
            meshes_.back()->name = "ui";
        }
        Mesh& mesh = *meshes_[used++];
        mesh.SetData(std::move(data));
        // A moved-from value has no promised content, so the next batch starts from a fresh one.
        data = MeshData{};
        DrawItem item;
        item.mesh = &mesh;
        item.material = batchMaterial;
        item.order = static_cast<int>(items_.size());
        item.clipped = batchClipped;
        item.clipRect = batchClip;
        items_.push_back(item);
    };

    for (Canvas* canvas : Canvas::RootCanvases(engine)) {
        entries_.clear();
        CanvasWalker::Collect(*canvas, entries_);
        for (const UIGraphicEntry& e : entries_) {
            if (!e.drawn) continue;
            Graphic& g = *e.graphic;
            glm::vec4 color = g.color() * g.tint();
            color.a *= e.alpha;
            if (color.a <= 0.0f) continue;
            if (e.clipped && OutsideClip(g, e)) continue;  // rows scrolled out of a list cost nothing
            quads_.clear();
            g.Populate(quads_);
            if (quads_.empty()) continue;
            ++stats_.graphics;
            const Material* material = MaterialFor(g.mainTexture());
            // Unclipped graphics all get the zero clip, so a leftover rectangle cannot split their
            // batch.
            const glm::ivec4 clip = e.clipped ? ClipPixels(e.clip, width, height) : glm::ivec4(0);
            // Only neighbours merge: textures A, B, A give three batches, since joining the two
            // A's would change what covers what.
            if (material != batchMaterial || e.clipped != batchClipped || clip != batchClip) {
                flush();
                batchMaterial = material;
                batchClipped = e.clipped;
                batchClip = clip;
            }
            for (const UIQuad& q : quads_) {
                const auto base = static_cast<std::uint32_t>(data.positions.size());
                const glm::vec2 corners[4] = {q.min, {q.max.x, q.min.y}, q.max, {q.min.x, q.max.y}};
                const glm::vec2 uvs[4] = {q.uvMin, {q.uvMax.x, q.uvMin.y}, q.uvMax, {q.uvMin.x, q.uvMax.y}};
                for (int i = 0; i < 4; ++i) {
                    // Depth is flattened to 0, so a graphic that is tilted or moved in z stays on
                    // the plane the camera looks at.
                    data.positions.push_back(glm::vec3(e.toCanvas * glm::vec4(corners[i], 0.0f, 1.0f)) * glm::vec3(1, 1, 0));
                    data.uvs.push_back(uvs[i]);
                    data.colors.push_back(color);
                }
                // The triangles 0 1 2 and 0 2 3 share the diagonal; the second quad of a batch
                // starts at base 4 and gets 4 5 6 and 4 6 7.
                for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) data.indices.push_back(base + i);
                ++stats_.quads;
            }
        }
    }
    flush();
    stats_.batches = items_.size();
}

void UIRenderer::Render(Engine& engine, Renderer& renderer, int width, int height) {
    Build(engine, width, height);
    if (items_.empty()) return;
    RenderCamera camera;
    camera.orthographic = true;
    camera.orthographicSize = Canvas::kReferenceHeight * 0.5f;
    camera.SetPosition({0.0f, 0.0f, -kCameraDistance});
    camera.nearClip = 1.0f;
    // With the near plane at 1 and the far plane at 1000, the canvas plane at 500 lies about
    // midway between them.
    camera.farClip = kCameraDistance * 2.0f;
    // The colours already drawn by the scene stay; the depth is cleared so the scene cannot hide
    // the interface.
    camera.clearFlags = RenderCamera::ClearFlags::DepthOnly;
    camera.depth = 1000.0f;
    RenderEnvironment environment;
    renderer.Render(camera, environment, items_);
}

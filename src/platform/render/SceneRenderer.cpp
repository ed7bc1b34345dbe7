/*
 * Walks the object tree once for the environment, once for the camera list and once more per
 * camera for its draw items, then hands each camera's list to the renderer. The items are plain
 * pointers into components, so they hold good only while the scene stays unchanged, and
 * RenderFrame uses them up before it moves on. After the cameras come the overlay and any
 * screenshot request, and EndFrame closes the frame.
 */
#include "platform/render/SceneRenderer.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/TrailRenderer.h"

namespace {

// Depth first in tree order, skipping inactive subtrees and objects on their way out.
template <typename F>
void Walk(const GameObject& object, F& visit) {
    // Returning here drops the whole subtree, so a child that is active itself is still hidden by
    // an inactive parent.
    if (!object.activeSelf() || object.isDestroying()) return;
    visit(object);
    const Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i) Walk(t.GetChild(i).gameObject(), visit);
}

template <typename F>
void WalkScene(const Engine& engine, F visit) {
    for (const auto& root : engine.roots()) Walk(*root, visit);
}

// Visits every matching component on the object, including classes derived from T, since the match
// is made by dynamic_cast.
template <typename T>
void ForEachEnabled(const GameObject& object, auto f) {
    for (int i = 0; i < object.componentCount(); ++i) {
        auto* c = dynamic_cast<T*>(&object.GetComponentAt(i));
        if (c && c->enabled() && !c->isDestroying()) f(*c);
    }
}

} // namespace

std::vector<Camera*> SceneRenderer::Cameras(const Engine& engine) {
    std::vector<Camera*> cameras;
    WalkScene(engine, [&](const GameObject& o) { ForEachEnabled<Camera>(o, [&](Camera& c) { cameras.push_back(&c); }); });
    // The sort is stable so that cameras of equal depth keep the tree order in which they were
    // found.
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->view.depth < b->view.depth; });
    return cameras;
}

RenderEnvironment SceneRenderer::Environment(const Engine& engine) {
    const RenderSettings* found = nullptr;
    WalkScene(engine, [&](const GameObject& o) {
        // The walk cannot stop early, so both checks of found keep a later RenderSettings, on this
        // object or another, from replacing the first.
        if (!found) ForEachEnabled<RenderSettings>(o, [&](RenderSettings& s) { if (!found) found = &s; });
    });
    return found ? found->Environment() : RenderEnvironment{};
}

void SceneRenderer::CollectDrawItems(Engine& engine, const RenderCamera& camera, std::vector<DrawItem>& out) {
    WalkScene(engine, [&](const GameObject& o) {
        const int layer = o.layer();
        ForEachEnabled<MeshRenderer>(o, [&](MeshRenderer& r) {
            const MeshFilter* filter = o.GetComponent<MeshFilter>();
            const Material* material = r.sharedMaterial().get();
            // An item needs both a mesh and a material; a renderer lacking either is skipped
            // without a log line.
            if (!filter || !filter->mesh() || !material) return;
            out.push_back({filter->mesh().get(), material, o.transform().localToWorldMatrix(), layer, r.sortingOrder});
        });
        ForEachEnabled<ParticleSystem>(o, [&](ParticleSystem& ps) {
            if (!ps.material || ps.simulation.Particles().empty()) return;
            const glm::mat4 emitter = o.transform().localToWorldMatrix();
            // The mesh is built for this camera and the item only points at it, so these items
            // must be drawn before the next camera's are collected.
            const Mesh& mesh = ps.simulation.UpdateMesh(camera, emitter);
            // World-space particles already hold world positions and take the identity matrix; the
            // others are stored relative to the emitter and are moved by its matrix.
            out.push_back({&mesh, ps.material.get(), ps.simulation.settings.worldSpace ? glm::mat4(1.0f) : emitter,
                           layer, 0});
        });
        ForEachEnabled<TrailRenderer>(o, [&](TrailRenderer& tr) {
            if (!tr.material || tr.trail.Points().empty()) return;
            // The engine's time is passed along with the eye position, and the points are in world
            // space, hence the identity matrix.
            const Mesh& mesh = tr.trail.UpdateMesh(camera.Position(), static_cast<float>(engine.time().time));
            out.push_back({&mesh, tr.material.get(), glm::mat4(1.0f), layer, 0});
        });
    });
}

void SceneRenderer::RenderFrame(Engine& engine, Renderer& renderer, int width, int height,
                                const std::function<void()>& overlay) {
    renderer.BeginFrame(width, height);
    const RenderEnvironment env = Environment(engine);
    std::vector<DrawItem> items;
    for (Camera* camera : Cameras(engine)) {
        // One vector serves all cameras, so its storage is reused, but it must be emptied or the
        // previous camera's items would be drawn again.
        items.clear();
        const RenderCamera& view = camera->Sync();
        CollectDrawItems(engine, view, items);
        renderer.Render(view, env, items);
    }
    if (overlay) overlay();
    // The request is passed on before EndFrame, which is where the renderer writes the file; after
    // it, the picture would wait for the next frame.
    if (ScreenCapture* capture = ScreenCapture::Current()) {
        std::filesystem::path file = capture->TakePending();
        if (!file.empty()) renderer.RequestCapture(file);
    }
    renderer.EndFrame();
}

// Draw cost of a frame the size of a run: three road meshes, 300 road objects, a few particle bursts and a
// UI layer of 50 quads. Reports milliseconds per frame beside the 16.7 ms budget of 60 frames per second.
// The GLES cases need an offscreen OpenGL ES context (SDL_VIDEODRIVER=offscreen); on Mesa's llvmpipe the
// GPU is emulated on the CPU: both GLES cases then spend nearly all their time inside the driver (vertex
// work and binning run on the submitting thread), so they say more about this machine than a phone; the
// null case is the renderer's own sorting and culling.
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshPrimitives.h"
#include "platform/render/ParticleSimulation.h"
#include "platform/render/RenderCamera.h"
#include "platform/render/RenderEnvironment.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

MeshData Road(float from, float length, float bend) {
    MeshData m;
    const int rows = static_cast<int>(length / 2.0f);
    for (int i = 0; i <= rows; ++i) {
        const float s = from + length * static_cast<float>(i) / rows;
        const float x = bend * std::sin(s / 300.0f);
        m.positions.insert(m.positions.end(), {{x - 5.75f, 0.0f, s}, {x + 5.75f, 0.0f, s}});
        m.normals.insert(m.normals.end(), 2, glm::vec3(0, 1, 0));
        m.uvs.insert(m.uvs.end(), {{0.0f, s / 11.5f}, {1.0f, s / 11.5f}});
    }
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(rows); ++i) {
        const std::uint32_t a = i * 2;
        m.indices.insert(m.indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
    return m;
}

// Everything one frame of a run submits, built once.
struct RunFrame {
    std::vector<std::unique_ptr<Mesh>> meshes;
    std::vector<std::unique_ptr<Material>> materials;
    std::vector<std::unique_ptr<ParticleSimulation>> bursts;
    std::unique_ptr<Material> sky, particleMaterial, uiMaterial;
    std::vector<DrawItem> world, ui;
    RenderCamera camera, uiCamera;
    RenderEnvironment env;

    RunFrame() {
        camera.SetPosition({0, 11, -23});
        camera.SetRotation(glm::angleAxis(glm::radians(15.0f), glm::vec3(1, 0, 0)));
        camera.fieldOfView = 50.0f;
        uiCamera.orthographic = true;
        uiCamera.orthographicSize = 960.0f;
        uiCamera.clearFlags = RenderCamera::ClearFlags::DepthOnly;
        uiCamera.depth = 10.0f;
        sky = std::make_unique<Material>(Material::Shader::Skybox);
        for (const char* slot : Material::kSkyboxSlots) sky->SetTexture(slot, Texture::Solid({0.4f, 0.6f, 1, 1}, 64, 64));
        env.skybox = sky.get();
        env.fog = {true, {0.9f, 0.7f, 0.8f, 1}, 40.0f, 300.0f};

        auto road = std::make_unique<Material>(Material::Shader::Unlit);
        road->SetMainTexture(Texture::Solid({0.3f, 0.3f, 0.3f, 1}, 256, 256));
        for (int r = 0; r < 3; ++r) {
            meshes.push_back(std::make_unique<Mesh>(Road(r * 1000.0f, 1000.0f, 40.0f)));
            world.push_back({meshes.back().get(), road.get(), glm::mat4(1.0f)});
        }
        materials.push_back(std::move(road));

        meshes.push_back(std::make_unique<Mesh>(MeshPrimitives::Sphere(1.0f)));
        const Mesh* sphere = meshes.back().get();
        const glm::vec4 palette[4] = {{1, 0.2f, 0.2f, 1}, {1, 0.9f, 0.1f, 1}, {0.2f, 0.9f, 0.3f, 1}, {0.2f, 0.4f, 1, 1}};
        for (int i = 0; i < 300; ++i) {
            // Each ball has a material of its own, as recoloured balls do.
            auto m = std::make_unique<Material>(Material::Shader::Lit);
            m->SetMainColor(palette[i % 4]);
            const float z = 10.0f + static_cast<float>(i / 3) * 3.0f;
            const float x = 40.0f * std::sin(z / 300.0f) + static_cast<float>(i % 3 - 1) * 3.5f;
            world.push_back({sphere, m.get(), glm::translate(glm::mat4(1.0f), {x, 1.0f, z})});
            materials.push_back(std::move(m));
        }

        particleMaterial = std::make_unique<Material>(Material::Shader::Particles);
        particleMaterial->blend = Material::Blend::Additive;
        particleMaterial->cull = Material::Cull::Off;
        for (int b = 0; b < 5; ++b) {
            ParticleSimulation::Settings s;
            s.bursts = {{0.0f, 60}};
            auto ps = std::make_unique<ParticleSimulation>(s, static_cast<std::uint32_t>(b + 1));
            ps->Play();
            ps->Simulate(0.1f, glm::translate(glm::mat4(1.0f), {0.0f, 2.0f, 20.0f + b * 10.0f}));
            bursts.push_back(std::move(ps));
        }

        uiMaterial = std::make_unique<Material>(Material::Shader::Unlit);
        uiMaterial->transparent = true;
        uiMaterial->fog = false;
        uiMaterial->SetMainTexture(Texture::Solid({1, 1, 1, 0.8f}, 32, 32));
        meshes.push_back(std::make_unique<Mesh>(MeshPrimitives::Quad(100.0f, 60.0f)));
        for (int q = 0; q < 50; ++q) {
            DrawItem item{meshes.back().get(), uiMaterial.get(),
                          glm::translate(glm::mat4(1.0f), {-400.0f + (q % 5) * 200.0f, -800.0f + (q / 5) * 170.0f, 1.0f})};
            item.order = q; // drawn in tree order
            ui.push_back(item);
        }
    }

    void Draw(Renderer& renderer) {
        std::vector<DrawItem> items = world;
        for (auto& ps : bursts) items.push_back({&ps->UpdateMesh(camera), particleMaterial.get(), glm::mat4(1.0f)});
        renderer.BeginFrame(kWidth, kHeight);
        renderer.Render(camera, env, items);
        renderer.Render(uiCamera, env, ui);
        renderer.EndFrame();
    }
};

void Report(benchmark::State& state, const Renderer& renderer) {
    state.counters["budget_ms"] = 1000.0 / 60.0;
    state.counters["draw_calls"] = static_cast<double>(renderer.Stats().drawCalls);
    state.counters["culled"] = static_cast<double>(renderer.Stats().itemsCulled);
}

// Sorting and culling alone: what every renderer pays before it draws.
void BM_NullRendererRunFrame(benchmark::State& state) {
    RunFrame frame;
    auto renderer = Renderer::CreateNull();
    for (auto _ : state) frame.Draw(*renderer);
    Report(state, *renderer);
}
BENCHMARK(BM_NullRendererRunFrame)->Unit(benchmark::kMillisecond);

struct GlContext {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool Open() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window) return false;
        context = SDL_GL_CreateContext(window);
        return context != nullptr;
    }
    ~GlContext() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
    }
};

void GlesRunFrame(benchmark::State& state, bool finish) {
    GlContext gl;
    if (!gl.Open()) {
        state.SkipWithError("no offscreen OpenGL ES context");
        return;
    }
    auto renderer = Renderer::CreateGles();
    if (!renderer) {
        state.SkipWithError("the GLES renderer did not start");
        return;
    }
    RunFrame frame;
    frame.Draw(*renderer); // uploads
    for (auto _ : state) {
        frame.Draw(*renderer);
        // Reading one pixel waits for the GPU (here: llvmpipe's threads) to finish the frame.
        if (finish) benchmark::DoNotOptimize(renderer->ReadPixels(0, 0, 1, 1));
    }
    Report(state, *renderer);
    renderer.reset();
}

// CPU time the renderer spends submitting a frame (sorting, state, uniforms, draw calls).
void BM_GlesSubmitRunFrame(benchmark::State& state) { GlesRunFrame(state, false); }
BENCHMARK(BM_GlesSubmitRunFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same, waiting until the frame is drawn.
void BM_GlesFinishedRunFrame(benchmark::State& state) { GlesRunFrame(state, true); }
BENCHMARK(BM_GlesFinishedRunFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();

#pragma once
#include <functional>
#include <vector>

#include "platform/render/DrawItem.h"
#include "platform/render/RenderEnvironment.h"

class Camera;
class Engine;
class Renderer;
class RenderCamera;

// Turns the scene into what the renderer draws, after the frame's logic: every enabled camera on an
// active object, in rising depth (ties in scene order), each given the draw items of the active objects'
// mesh renderers, particle systems and trails, under the first active RenderSettings' fog and sky; a
// screenshot asked for during the frame is written at its end. The app calls RenderFrame from the
// engine's render hook; simulation never draws.
class SceneRenderer {
public:
    // `overlay` draws over the cameras (the interface) before the frame ends, so a screenshot holds it too.
    static void RenderFrame(Engine& engine, Renderer& renderer, int width, int height,
                            const std::function<void()>& overlay = {});

    // The enabled cameras of active objects, in drawing order.
    static std::vector<Camera*> Cameras(const Engine& engine);
    // The scene's environment (defaults without a RenderSettings).
    static RenderEnvironment Environment(const Engine& engine);
    // The draw items of the active objects for one camera (particle and trail meshes are turned to it).
    static void CollectDrawItems(Engine& engine, const RenderCamera& camera, std::vector<DrawItem>& out);
};

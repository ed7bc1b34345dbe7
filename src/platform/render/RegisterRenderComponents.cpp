/*
 * Binds the component classes to the name strings that templates and scenes refer to them by,
 * writing into the caller's registry; changing a string here breaks the data that uses it, while
 * renaming a class does not.
 */
#include "platform/render/RegisterRenderComponents.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TrailRenderer.h"

void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<MeshFilter>("MeshFilter");
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<Camera>("Camera");
    registry.Register<ParticleSystem>("ParticleSystem");
    registry.Register<TrailRenderer>("TrailRenderer");
    registry.Register<RenderSettings>("RenderSettings");
}

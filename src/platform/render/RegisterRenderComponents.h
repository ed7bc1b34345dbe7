#pragma once

class ComponentRegistry;

// Names the renderer's components for templates and scenes: "MeshFilter", "MeshRenderer", "Camera",
// "ParticleSystem", "TrailRenderer", "RenderSettings". The app calls it once at start.
void RegisterRenderComponents(ComponentRegistry& registry);

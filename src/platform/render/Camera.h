#pragma once
#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/render/RenderCamera.h"

// A camera on an object: the object's transform is where it stands and how it looks; `view` holds the
// lens and clear settings. The scene walker renders every enabled camera in rising depth. The camera
// tagged "MainCamera" is Camera::main().
// Template settings: "fieldOfView", "near", "far", "depth", "clearFlags" ("Skybox", "SolidColor",
// "Depth", "Nothing"), "backgroundColor", "orthographic", "orthographicSize", "viewport" [x,y,w,h],
// "cullingMask".
class Camera : public Component {
public:
    // The first enabled camera on an active object tagged "MainCamera"; null when there is none.
    static Camera* main();

    float fieldOfView() const { return view.fieldOfView; }
    void SetFieldOfView(float degrees) { view.fieldOfView = degrees; }
    float depth() const { return view.depth; }
    void SetDepth(float depth) { view.depth = depth; }

    // The view with the transform's current pose.
    const RenderCamera& Sync();
    // Pixels from the bottom-left of the screen, and the distance along the view direction.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world);

    void Load(const PrefabNode& node, Resolver& resolver) override;

    RenderCamera view;
};

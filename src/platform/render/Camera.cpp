/*
 * Ties an object's pose to the lens settings a renderer reads. Load fills view from a template,
 * while the pose gets there only through Sync, so code that reads view directly sees the pose of
 * the last Sync.
 */
#include "platform/render/Camera.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabNode.h"
#include "platform/engine/Screen.h"

// Searches only the one object FindWithTag returns: if its cameras are all disabled the result is
// null, even when another object has the tag.
Camera* Camera::main() {
    GameObject* object = GameObject::FindWithTag("MainCamera");
    if (!object) return nullptr;
    for (Camera* camera : object->GetComponents<Camera>())
        if (camera->isActiveAndEnabled()) return camera;
    return nullptr;
}

const RenderCamera& Camera::Sync() {
    view.SetWorldMatrix(transform().localToWorldMatrix());
    return view;
}

// Syncs first, so a transform moved earlier in the same frame already counts.
glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) {
    return Sync().WorldToScreenPoint(world, Screen::width(), Screen::height());
}

void Camera::Load(const PrefabNode& node, Resolver&) {
    // The current value goes in as the fallback, so a setting the template leaves out stays as it
    // is.
    view.fieldOfView = node.GetFloat("fieldOfView", view.fieldOfView);
    view.nearClip = node.GetFloat("near", view.nearClip);
    view.farClip = node.GetFloat("far", view.farClip);
    view.depth = node.GetFloat("depth", view.depth);
    view.orthographic = node.GetBool("orthographic", view.orthographic);
    view.orthographicSize = node.GetFloat("orthographicSize", view.orthographicSize);
    view.backgroundColor = node.GetVec4("backgroundColor", view.backgroundColor);
    view.viewportRect = node.GetVec4("viewport", view.viewportRect);
    if (node.Has("cullingMask")) view.cullingMask = static_cast<unsigned>(node.GetInt("cullingMask"));
    if (node.Has("clearFlags")) {
        const std::string flags = node.GetString("clearFlags");
        // An unknown name is logged and leaves clearFlags unchanged.
        if (flags == "Skybox")
            view.clearFlags = RenderCamera::ClearFlags::Skybox;
        else if (flags == "SolidColor")
            view.clearFlags = RenderCamera::ClearFlags::SolidColor;
        else if (flags == "Depth")
            view.clearFlags = RenderCamera::ClearFlags::DepthOnly;
        else if (flags == "Nothing")
            view.clearFlags = RenderCamera::ClearFlags::Nothing;
        else
            Debug::LogWarning("Camera " + node.where() + ": unknown clearFlags \"" + flags + "\"");
    }
}

/*
 * Publishes the scene's camera service and places overlays for it: Awake keeps the first instance
 * and takes the Camera on its own object if Load set none, and SetUVPos needs that camera.
 */
#include "run/GameCam.h"

#include <glm/geometric.hpp>

#include "platform/engine/Debug.h"
#include "platform/engine/PrefabNode.h"
#include "platform/engine/Resolver.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"

namespace {

// The overlays are drawn for this field of view.
constexpr float kOverlayFieldOfView = 50.0f;

} // namespace

void GameCam::Awake() {
    if (!Instance) Instance = this;
    if (!cm) cm = GetComponent<Camera>();
}

void GameCam::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

void GameCam::Load(const PrefabNode& node, Resolver& resolver) {
    Component::Load(node, resolver);
    if (node.Has("cm")) cm = resolver.Get<Camera>(node, "cm");
}

void GameCam::SetUVPos(Transform& overlay, glm::vec3 ballPosition, float distance) {
    Camera* camera = cm.get();
    if (!camera) {
        Debug::LogWarning("SetUVPos: no camera");
        return;
    }
    camera->SetFieldOfView(kOverlayFieldOfView);
    const glm::vec3 d = ballPosition - camera->transform().position();
    // A ball at the camera's own position gives no direction, and normalizing a zero vector would
    // yield NaN.
    if (glm::length(d) < 1e-6f) return;
    const glm::vec3 dir = glm::normalize(d);
    // With the camera at z 0, the ball at z 10 and distance 1.5, the overlay lands at z 8.5.
    overlay.SetPosition(ballPosition - dir * distance);
    overlay.LookAt(overlay.position() + dir, glm::vec3(0.0f, 1.0f, 0.0f));
}

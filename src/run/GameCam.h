#pragma once
#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class Camera;
class Transform;

// The run scene's camera service: it turns the camera-facing overlays of the ball and the road
// balls towards the camera. One per game scene, on the camera rig; the run controller, the ball
// and the road balls call SetUVPos.
class GameCam : public Component {
public:
    static inline Handle<GameCam> Instance;

    Handle<Camera> cm;

    void Awake() override;
    void OnDestroy() override;
    // Settings: "cm" (a reference to the object with the Camera; the own object's when absent).
    void Load(const PrefabNode& node, Resolver& resolver) override;

    // Places overlay `distance` units in front of the ball towards the camera, looking along the
    // camera-to-ball line.
    void SetUVPos(Transform& overlay, glm::vec3 ballPosition, float distance);
};

#pragma once
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/Handle.h"
#include "platform/engine/Sequence.h"
#include "platform/spline/SplineController.h"

// The runner that carries the ball along the roads: a path controller of the spline kit that never
// moves itself. The run's clock places it every fixed step and throws it from road to road, so
// its own update and its control-point handlers do nothing. One per game scene.
class RunnerController : public SplineController {
public:
    static inline Handle<RunnerController> Instance;

    // Kept for the scene's settings; the run's own jump uses none of them.
    float JumpHeight = 20.0f;
    float JumpSpeed = 0.5f;
    std::vector<glm::vec2> JumpCurve{{0.0f, 0.0f}, {1.0f, 1.0f}};
    float Gravity = 10.0f;

    void Awake() override;
    void Update() override {}
    void Load(const PrefabNode& node, Resolver& resolver) override;

    void OnCPReached() {}
    void OnEndCPReached() {}
    Sequence _Jump();
};

/*
 * Sets up the path controller that carries the ball: the base class does its own work, and this
 * adds the shared Instance and three settings.
 */
#include "run/RunnerController.h"

#include "platform/engine/PrefabNode.h"

void RunnerController::Awake() {
    if (!Instance) Instance = this;
    SplineController::Awake();
}

void RunnerController::Load(const PrefabNode& node, Resolver& resolver) {
    SplineController::Load(node, resolver);
    // The present value is passed as the fallback, so a setting the node lacks keeps its default.
    JumpHeight = node.GetFloat("JumpHeight", JumpHeight);
    JumpSpeed = node.GetFloat("JumpSpeed", JumpSpeed);
    Gravity = node.GetFloat("Gravity", Gravity);
}

Sequence RunnerController::_Jump() { co_await NextFrame(); }

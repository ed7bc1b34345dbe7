/*
 * Drives an object along a spline by wrapping a follower that knows nothing of components.
 * Position and pose calls run Sync first, which matches the follower's raw pointer to the weak
 * handle. Each frame Update advances the follower, then writes its pose to the transform.
 */
#include "platform/spline/SplineController.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabNode.h"
#include "platform/engine/Resolver.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/spline/SplineComponent.h"

SplineController::SplineController() { HookCallbacks(); }

// The copied follower brings callbacks that capture the other controller, so they must be hooked
// again to reach this one.
SplineController::SplineController(const SplineController& other)
    : Component(other), spline_(other.spline_), follower_(other.follower_) {
    HookCallbacks();
}

void SplineController::HookCallbacks() {
    follower_.onControlPointReached = [this](int controlPoint) { OnControlPointReached(controlPoint); };
    follower_.onEndReached = [this] { OnEndReached(); };
}

void SplineController::Sync() const {
    SplineComponent* spline = spline_.get();
    // GetSpline also carries the object's latest matrix into the curve, so this matters even when
    // the pointer is unchanged.
    const Spline* curve = spline ? &spline->GetSpline() : nullptr;
    if (follower_.GetSpline() != curve) follower_.SwitchSpline(curve, curve ? follower_.AbsolutePosition() : 0.0f);
}

void SplineController::SwitchSpline(SplineComponent* spline, float absolutePosition) {
    spline_ = spline;
    follower_.SwitchSpline(spline ? &spline->GetSpline() : nullptr, absolutePosition);
}

void SplineController::SetSpline(SplineComponent* spline) {
    // Drops a dead curve before the position is carried over to the new one.
    Sync();
    SwitchSpline(spline, follower_.AbsolutePosition());
}

float SplineController::AbsolutePosition() const {
    Sync();
    return follower_.AbsolutePosition();
}

void SplineController::SetAbsolutePosition(float distance) {
    Sync();
    follower_.SetAbsolutePosition(distance);
}

float SplineController::Position() const {
    Sync();
    return follower_.Position();
}

void SplineController::SetPosition(float relative) {
    Sync();
    follower_.SetPosition(relative);
}

SplinePose SplineController::Pose() const {
    Sync();
    return follower_.Pose();
}

void SplineController::ApplyPose() {
    if (!spline_) return;
    const SplinePose pose = Pose();
    transform().SetPosition(pose.position);
    transform().SetRotation(pose.rotation);
}

void SplineController::Update() {
    Sync();
    if (!follower_.IsPlaying() || !spline_) return;
    // Control point and end callbacks run in here, before ApplyPose, so during them the transform
    // still holds the previous pose.
    follower_.Advance(Time::deltaTime());
    ApplyPose();
}

void SplineController::Load(const PrefabNode& node, Resolver& resolver) {
    // The spline's own settings may not be read yet; the position is taken in Awake.
    if (node.Has("spline")) spline_ = resolver.Get<SplineComponent>(node, "spline");
    SetSpeed(node.GetFloat("speed", Speed()));
    SetInitialPosition(node.GetFloat("initialPosition", InitialPosition()));
    if (node.GetBool("play", false)) Play();
}

void SplineController::Awake() {
    // Rewind clamps to the curve's length, so the follower needs its curve first; without one it
    // would land at 0.
    Sync();
    follower_.Rewind();
}

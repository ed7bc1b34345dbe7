#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/spline/SplineFollower.h"

class SplineComponent;

// A path controller: moves its object along a SplineComponent at a speed while playing, once a
// frame in Update, and sets the object's world position and rotation to the road frame there.
// A game's runner derives from it (and may leave Update empty to place the object itself). The
// spline is held by a weak handle: once its object is destroyed the controller follows nothing.
class SplineController : public Component {
public:
    SplineController();
    // A copy (Instantiate) follows the same spline from the same place, playing or not.
    SplineController(const SplineController& other);

    SplineComponent* GetSpline() const { return spline_.get(); }
    // Follows another spline from an arc length on it; keeps speed and playing.
    void SwitchSpline(SplineComponent* spline, float absolutePosition = 0.0f);
    void SetSpline(SplineComponent* spline);

    float AbsolutePosition() const;
    void SetAbsolutePosition(float distance);
    float Position() const;
    void SetPosition(float relative);
    float InitialPosition() const { return follower_.InitialPosition(); }
    void SetInitialPosition(float distance) { follower_.SetInitialPosition(distance); }
    float Speed() const { return follower_.Speed(); }
    void SetSpeed(float unitsPerSecond) { follower_.SetSpeed(unitsPerSecond); }

    void Play() { follower_.Play(); }
    void Stop() { follower_.Stop(); }
    bool IsPlaying() const { return follower_.IsPlaying(); }

    // The road frame at the current position (world space), and the object put there.
    SplinePose Pose() const;
    void ApplyPose();

    // Starts at the initial position.
    void Awake() override;
    void Update() override;
    // Settings: "spline" (a reference to an object with a SplineComponent), "speed",
    // "initialPosition", "play".
    void Load(const PrefabNode& node, Resolver& resolver) override;

protected:
    // Called as the moving object reaches a control point, and the end of the spline.
    virtual void OnControlPointReached(int controlPoint) { (void)controlPoint; }
    virtual void OnEndReached() {}

private:
    // Points the follower at the live spline (or at nothing once it is gone).
    void Sync() const;
    void HookCallbacks();

    Handle<SplineComponent> spline_;
    mutable SplineFollower follower_;
};

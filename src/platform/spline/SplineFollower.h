#pragma once
#include <functional>

#include "platform/spline/SplinePose.h"

class Spline;

// Moves a point along a spline at a speed (units per second) while playing, and tells where it is
// with the road frame there. The runner of a run is one: the run may also place it itself by
// absolute position and read the pose. The spline is not owned; its owner keeps it alive for as
// long as the follower points at it (the component wrapper clears it when the spline goes).
class SplineFollower {
public:
    SplineFollower() = default;
    explicit SplineFollower(const Spline* spline) : spline_(spline) {}

    const Spline* GetSpline() const { return spline_; }
    // Follows another spline from an arc length on it (clamped); keeps speed and playing.
    void SwitchSpline(const Spline* spline, float absolutePosition = 0.0f);
    void SetSpline(const Spline* spline) { SwitchSpline(spline, absolutePosition_); }

    // Arc length from the spline's start, clamped to 0 ... length.
    float AbsolutePosition() const { return absolutePosition_; }
    void SetAbsolutePosition(float distance);
    // The same as a fraction 0 ... 1 of the spline's length.
    float Position() const;
    void SetPosition(float relative);

    // Where Rewind puts it, absolute.
    float InitialPosition() const { return initialPosition_; }
    void SetInitialPosition(float distance) { initialPosition_ = distance; }
    void Rewind() { SetAbsolutePosition(initialPosition_); }

    float Speed() const { return speed_; }
    void SetSpeed(float unitsPerSecond) { speed_ = unitsPerSecond; }

    void Play() { playing_ = true; }
    void Stop() { playing_ = false; }
    bool IsPlaying() const { return playing_; }

    // Moves by speed x seconds while playing; stops at either end of the spline. Reports every
    // control point passed or reached on the way, and the end once it is reached.
    void Advance(float seconds);

    SplinePose Pose() const;
    // The pose of a point held at an offset in the road frame (x right, y up, z forward), as a
    // child of the runner would be: its world position and the road's rotation.
    SplinePose Pose(const glm::vec3& offset) const;

    std::function<void(int controlPoint)> onControlPointReached;
    std::function<void()> onEndReached;

private:
    const Spline* spline_ = nullptr;
    float absolutePosition_ = 0.0f;
    float initialPosition_ = 0.0f;
    float speed_ = 0.0f;
    bool playing_ = false;
};

/*
 * Keeps a position as arc length on a borrowed spline and moves it by speed times time. Setters
 * clamp to the current length, which is 0 without a spline. Advance stores the new position first,
 * then reports the control points crossed in travel order, and the end last.
 */
#include "platform/spline/SplineFollower.h"

#include <algorithm>
#include <cmath>

#include "platform/spline/Spline.h"

void SplineFollower::SwitchSpline(const Spline* spline, float absolutePosition) {
    spline_ = spline;
    SetAbsolutePosition(absolutePosition);
}

void SplineFollower::SetAbsolutePosition(float distance) {
    // Clamping would let NaN through; infinities also become 0 here.
    if (!std::isfinite(distance)) distance = 0.0f;
    const float length = spline_ ? spline_->Length() : 0.0f;
    absolutePosition_ = std::clamp(distance, 0.0f, length);
}

float SplineFollower::Position() const {
    const float length = spline_ ? spline_->Length() : 0.0f;
    return length > 0.0f ? absolutePosition_ / length : 0.0f;
}

void SplineFollower::SetPosition(float relative) {
    const float length = spline_ ? spline_->Length() : 0.0f;
    SetAbsolutePosition(relative * length);
}

void SplineFollower::Advance(float seconds) {
    if (!playing_ || !spline_ || !std::isfinite(seconds)) return;
    const float length = spline_->Length();
    const float from = absolutePosition_;
    // From 8 at speed 5 for 1 second on a curve 10 long, 13 is cut to 10.
    const float to = std::clamp(from + speed_ * seconds, 0.0f, length);
    absolutePosition_ = to;
    if (onControlPointReached && to != from) {
        // Points whose distance lies in (from, to] going forward, [to, from) going back.
        const int count = spline_->Count();
        if (to > from) {
            for (int i = 0; i < count; ++i) {
                const float d = spline_->ControlPointDistance(i);
                // The half-open range reports a point once: moving 0 to 10 and then 10 to 20, a
                // point at 10 belongs to the first step only.
                if (d > from && d <= to) onControlPointReached(i);
            }
        } else {
            for (int i = count - 1; i >= 0; --i) {
                const float d = spline_->ControlPointDistance(i);
                if (d < from && d >= to) onControlPointReached(i);
            }
        }
    }
    const bool atEnd = speed_ > 0.0f ? to >= length : (speed_ < 0.0f && to <= 0.0f);
    // Requiring movement keeps a follower already resting at the end from reporting it again; in
    // that case it also stays playing.
    if (atEnd && to != from) {
        playing_ = false;
        if (onEndReached) onEndReached();
    }
}

SplinePose SplineFollower::Pose() const {
    if (!spline_) return SplinePose{};
    return spline_->PoseAtDistance(absolutePosition_);
}

SplinePose SplineFollower::Pose(const glm::vec3& offset) const {
    SplinePose pose = Pose();
    pose.position = pose.TransformPoint(offset);
    return pose;
}

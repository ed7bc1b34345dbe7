/*
 * Evaluates a list of time-sorted keys as cubic Hermite segments. The constructor sorts and AddKey
 * inserts in place, because Evaluate finds its segment by binary search. Added keys have flat
 * slopes until SmoothTangents sets them, which should wait until both neighbours are in.
 */
#include "platform/ui/AnimationCurve.h"

#include <algorithm>

AnimationCurve::AnimationCurve(std::vector<Key> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

int AnimationCurve::AddKey(float time, float value) {
    // upper_bound places a key after the ones with the same time, so equal keys keep the order
    // they were added in.
    auto at = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Key& k) { return t < k.time; });
    at = keys_.insert(at, Key{time, value, 0.0f, 0.0f});
    return static_cast<int>(at - keys_.begin());
}

void AnimationCurve::SmoothTangents(int index, float weight) {
    (void)weight;
    if (index < 0 || index >= static_cast<int>(keys_.size())) return;
    float slope = 0.0f;
    if (index > 0 && index + 1 < static_cast<int>(keys_.size())) {
        const Key& a = keys_[index - 1];
        const Key& b = keys_[index + 1];
        // Neighbours at one time would divide by zero, so the slope stays 0, as it does for the
        // end keys. Neighbours (0, 0) and (2, 4) give 4 / 2 = 2.
        if (b.time > a.time) slope = (b.value - a.value) / (b.time - a.time);
    }
    keys_[index].inTangent = keys_[index].outTangent = slope;
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The returns above leave time strictly between the first and last key, so both next and next
    // - 1 are valid.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Key& k) { return t < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    const float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    const float t = (time - a.time) / dt;
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float h00 = 2 * t3 - 3 * t2 + 1;
    const float h10 = t3 - 2 * t2 + t;
    const float h01 = -2 * t3 + 3 * t2;
    const float h11 = t3 - t2;
    // Tangents are per unit of time, so dt scales them to the 0 to 1 segment. With flat tangents,
    // values 0 and 10 and t = 0.25, h01 is 0.15625 and the result 1.5625.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

#pragma once
#include <vector>

// A curve of keys (time, value, slope in and out) blended as cubic Hermite segments, held flat
// before the first key and after the last: the paths of the flying reward icons. Keys stay sorted
// by time.
class AnimationCurve {
public:
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
        float inTangent = 0.0f;
        float outTangent = 0.0f;
    };

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Key> keys);
    // An ease-in-out curve from (t0, v0) to (t1, v1): zero slope at both ends.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    // The index the key went to.
    int AddKey(float time, float value);
    // Gives key i the slope through its neighbours (weight 0), the same on both sides.
    void SmoothTangents(int index, float weight = 0.0f);
    float Evaluate(float time) const;
    const std::vector<Key>& keys() const { return keys_; }

private:
    std::vector<Key> keys_;
};

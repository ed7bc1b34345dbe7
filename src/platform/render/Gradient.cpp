/*
 * Sorts colour keys and alpha keys by time and blends between neighbouring ones. The two lists are
 * sampled separately, so they may differ in length and in times. SetKeys sorts before storing
 * because the search behind Evaluate relies on ascending times.
 */
#include "platform/render/Gradient.h"

#include <algorithm>

#include <glm/common.hpp>

namespace {

template <typename Key, typename Value, typename Get>
Value Sample(const std::vector<Key>& keys, float t, Value fallback, Get get) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().time) return get(keys.front());
    if (t >= keys.back().time) return get(keys.back());
    for (std::size_t i = 1; i < keys.size(); ++i) {
        // Two keys at one time make a hard step: with times 0, 0.5, 0.5, 1, t = 0.5 gives the
        // second key and t = 0.6 blends from the third.
        if (t <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            const float f = span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f;
            return glm::mix(get(keys[i - 1]), get(keys[i]), f);
        }
    }
    // A NaN t lands here, since the comparisons above are all false for it.
    return get(keys.back());
}

} // namespace

Gradient::Gradient(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

Gradient Gradient::Between(const glm::vec4& from, const glm::vec4& to) {
    return Gradient({{glm::vec3(from), 0.0f}, {glm::vec3(to), 1.0f}}, {{from.a, 0.0f}, {to.a, 1.0f}});
}

void Gradient::SetKeys(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys) {
    // Stable, so keys sharing a time keep the caller's order.
    std::stable_sort(colorKeys.begin(), colorKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    std::stable_sort(alphaKeys.begin(), alphaKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    colorKeys_ = std::move(colorKeys);
    alphaKeys_ = std::move(alphaKeys);
}

glm::vec4 Gradient::Evaluate(float t) const {
    const glm::vec3 c = Sample(colorKeys_, t, glm::vec3(1.0f), [](const ColorKey& k) { return k.color; });
    const float a = Sample(alphaKeys_, t, 1.0f, [](const AlphaKey& k) { return k.alpha; });
    return glm::vec4(c, a);
}

/*
 * Advances a clock through one named state at a time and writes the sampled values into the
 * object's tree. Load fills the states from the template, OnEnable starts the default one through
 * Play, and Update moves the clock and passes the state time to Apply, which samples each track
 * and sets its property. Only Play changes the current name, and only to a state that exists, so
 * Update and Apply look it up unchecked.
 */
#include "platform/ui/Animator.h"

#include <algorithm>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabNode.h"
#include "platform/engine/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace {

// Holds the first value up to the first key and the last value from the last key on. Between them
// it takes the first key later than the time, so the keys must be sorted. With keys 0 -> [1] and 2
// -> [3], time 0.5 gives t = 0.25 and the value 1.5, or 1 when stepping.
std::vector<float> Sample(const std::vector<Animator::Key>& keys, float time, bool step) {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (time < keys[i].time) {
            const auto& a = keys[i - 1];
            const auto& b = keys[i];
            if (step) return a.value;
            const float span = b.time - a.time;
            const float t = span > 0.0f ? (time - a.time) / span : 1.0f;
            // Keys may carry different numbers of values; only the components that both have are
            // blended.
            std::vector<float> v(std::min(a.value.size(), b.value.size()));
            for (std::size_t k = 0; k < v.size(); ++k) v[k] = a.value[k] + (b.value[k] - a.value[k]) * t;
            return v;
        }
    }
    return keys.back().value;
}

float At(const std::vector<float>& v, std::size_t i, float fallback) { return i < v.size() ? v[i] : fallback; }

} // namespace

void Animator::Play(const std::string& state) {
    if (!states_.count(state)) {
        Debug::LogWarning("Animator on " + gameObject().name() + ": no state " + state);
        return;
    }
    current_ = state;
    time_ = 0.0f;
    playing_ = true;
    // Shows the starting pose at once instead of leaving the old one until the next Update.
    Apply(0.0f);
}

void Animator::OnEnable() {
    if (!default_.empty() && states_.count(default_)) Play(default_);
}

void Animator::Update() {
    if (!playing_) return;
    time_ += (unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * speed;
    const State& s = states_[current_];
    float t = time_;
    if (s.loop && s.length > 0.0f) {
        // The clock keeps growing and only the sampled time wraps: clock 5 in a state of length 2
        // samples at 1.
        t = std::fmod(time_, s.length);
    } else if (time_ >= s.length) {
        // Clamping makes a one-shot state end exactly on its last pose even when the frame
        // overshoots; Apply below still runs after playing_ is cleared. A looping state of length
        // 0 also ends here, which keeps fmod away from a zero divisor.
        t = s.length;
        playing_ = false;
    }
    Apply(t);
}

void Animator::Apply(float time) {
    const State& s = states_[current_];
    for (const Track& track : s.tracks) {
        // An empty path means the animator's own object. The path is looked up on each call, so a
        // track whose child is absent is skipped now and works once the child exists.
        Transform* target = track.path.empty() ? &transform() : transform().Find(track.path);
        if (!target) continue;
        GameObject& o = target->gameObject();
        const bool step = track.property == "active";
        const std::vector<float> v = Sample(track.keys, time, step);
        if (v.empty()) continue;
        if (track.property == "position") {
            target->SetLocalPosition({At(v, 0, 0), At(v, 1, 0), At(v, 2, 0)});
        } else if (track.property == "anchoredPosition") {
            RectTransform::Of(o).SetAnchoredPosition({At(v, 0, 0), At(v, 1, 0)});
        } else if (track.property == "scale") {
            // Fewer than three numbers scale all axes by the first one.
            target->SetLocalScale(v.size() >= 3 ? glm::vec3(v[0], v[1], v[2]) : glm::vec3(v[0]));
        } else if (track.property == "rotation") {
            glm::vec3 e = target->localEulerAngles();
            // Only z is animated; x and y keep the angles the object has.
            e.z = v[0];
            target->SetLocalEulerAngles(e);
        } else if (track.property == "alpha") {
            if (auto* group = o.GetComponent<CanvasGroup>()) group->SetAlpha(v[0]);
            else if (auto* graphic = o.GetComponent<Graphic>()) graphic->SetAlpha(v[0]);
        } else if (track.property == "active") {
            // The animator's own object is left out, so a track cannot switch off the object that
            // plays it.
            if (&o != &gameObject()) o.SetActive(v[0] > 0.5f);
        }
    }
}

void Animator::Load(const PrefabNode& node, Resolver& resolver) {
    (void)resolver;
    // Each present value is passed as the default, so a field that the template leaves out keeps
    // it.
    default_ = node.GetString("default", default_);
    unscaledTime = node.GetBool("unscaledTime", unscaledTime);
    speed = node.GetFloat("speed", speed);
    const PrefabNode states = node.Child("states");
    if (!states.json().is_object()) return;
    for (const auto& [name, entry] : states.json().items()) {
        const PrefabNode s(entry, node.where());
        State state;
        state.length = s.GetFloat("length");
        state.loop = s.GetBool("loop");
        for (const PrefabNode& t : s.Children("tracks")) {
            Track track;
            track.path = t.GetString("path");
            track.property = t.GetString("property");
            if (t.json().contains("keys") && t.json()["keys"].is_array()) {
                for (const auto& k : t.json()["keys"]) {
                    // A key without a leading numeric time is skipped, and the rest of the track
                    // still loads.
                    if (!k.is_array() || k.empty() || !k[0].is_number()) continue;
                    Key key;
                    key.time = k[0].get<float>();
                    for (std::size_t i = 1; i < k.size(); ++i) {
                        if (k[i].is_number()) key.value.push_back(k[i].get<float>());
                    }
                    track.keys.push_back(std::move(key));
                }
            }
            // Sample searches in time order, and the length below takes the last key as the
            // latest.
            std::sort(track.keys.begin(), track.keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
            // The state lasts at least until its latest key: length 1 with a key at 1.5 becomes
            // 1.5.
            state.length = std::max(state.length, track.keys.empty() ? 0.0f : track.keys.back().time);
            state.tracks.push_back(std::move(track));
        }
        states_[name] = std::move(state);
    }
}

#include "platform/engine/Physics.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/engine/Collider.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace {

constexpr int kMaxSweepSamples = 64;

// An axis-aligned box around oriented ones, a little larger than they are: it never misses an
// overlap that the exact test (which counts touching) would find.
struct Bounds {
    glm::vec3 lo;
    glm::vec3 hi;

    static Bounds Of(const OrientedBox& box, glm::vec3 offset = glm::vec3(0.0f)) {
        glm::vec3 reach(0.0f);
        for (int i = 0; i < 3; ++i) reach += glm::abs(box.axis[i]) * box.half[i];
        reach += 1e-3f + 1e-5f * (glm::abs(box.center + offset) + reach);
        return {box.center + offset - reach, box.center + offset + reach};
    }
    Bounds Union(const Bounds& b) const { return {glm::min(lo, b.lo), glm::max(hi, b.hi)}; }
    bool Overlaps(const Bounds& b) const {
        return lo.x <= b.hi.x && b.lo.x <= hi.x && lo.y <= b.hi.y && b.lo.y <= hi.y && lo.z <= b.hi.z && b.lo.z <= hi.z;
    }
};

// Where along its step the sensor, moving in a straight line from `from` to its box `now`, first
// touches `other` (which stands still): 0 at the start of the step, 1 at its end; empty when it
// touches it nowhere on the way.
std::optional<float> FirstTouch(const OrientedBox& now, glm::vec3 from, const OrientedBox& other) {
    const glm::vec3 travel = now.center - from;
    const float distance = glm::length(travel);
    const float grain = std::max(1e-4f, 0.5f * std::min(now.smallestHalf(), other.smallestHalf()));
    const int samples = std::clamp(static_cast<int>(std::ceil(distance / grain)), 1, kMaxSweepSamples);
    OrientedBox box = now;
    for (int i = 0; i <= samples; ++i) {
        const float at = static_cast<float>(i) / static_cast<float>(samples);
        box.center = from + travel * at;
        if (OrientedBox::Overlap(box, other)) return at;
    }
    return std::nullopt;
}

} // namespace

void Physics::Add(Collider& collider) {
    for (const auto& e : colliders_) {
        if (e.collider.get() == &collider) return;
    }
    colliders_.push_back({Handle<Collider>(collider), nextOrder_++});
}

void Physics::Remove(Collider& collider) {
    std::uint64_t order = 0;
    for (auto it = colliders_.begin(); it != colliders_.end(); ++it) {
        if (it->collider.get() == &collider) {
            order = it->order;
            colliders_.erase(it);
            break;
        }
    }
    if (order == 0) return;
    for (auto it = contacts_.begin(); it != contacts_.end();) {
        it = (it->first.first == order || it->first.second == order) ? contacts_.erase(it) : std::next(it);
    }
}

bool Physics::Usable(const Collider* c) {
    return c && c->isActiveAndEnabled() && !c->isDestroying();
}

void Physics::Notify(Collider& self, Collider& other, bool enter) {
    std::vector<Handle<Component>> targets;
    GameObject& object = self.gameObject();
    for (int i = 0; i < object.componentCount(); ++i) targets.push_back(Handle<Component>(object.GetComponentAt(i)));
    for (const auto& h : targets) {
        Component* c = h.get();
        if (!c || !c->isActiveAndEnabled() || c->isDestroying()) continue;
        try {
            if (enter) {
                c->OnTriggerEnter(other);
            } else {
                c->OnTriggerExit(other);
            }
        } catch (...) {
            // Logged like any failing callback; the step goes on.
            Debug::LogError(std::string(enter ? "OnTriggerEnter" : "OnTriggerExit") + " of \"" + object.name() + "\" failed");
        }
    }
}

void Physics::Step() {
    (void)engine_;
    colliders_.erase(std::remove_if(colliders_.begin(), colliders_.end(), [](const Entry& e) { return !e.collider; }),
                     colliders_.end());
    const std::vector<Entry> snapshot = colliders_;
    // For each sensor whose turn came, the others it was judged against: a pair of two sensors is
    // judged once, on the first one's turn.
    std::vector<std::vector<bool>> judgedBy(snapshot.size());

    for (size_t si = 0; si < snapshot.size(); ++si) {
        const Entry& s = snapshot[si];
        Collider* sensor = s.collider.get();
        if (!Usable(sensor) || !sensor->sensor_) continue;
        const OrientedBox box = sensor->WorldBox();
        const glm::vec3 from = sensor->hasPrevious_ ? sensor->previousCenter_ : box.center;
        // The broad phase: only what lies in the box the sensor sweeps over the step can be met;
        // everything else is judged "not touching" without the sweep (the same answer the sweep
        // would give), and only matters when it ends a contact.
        const Bounds swept = Bounds::Of(box).Union(Bounds::Of(box, from - box.center));
        // Everything this sensor is judged against in this step, in the order its path meets
        // them (ties and the ones it does not touch in the order they were enabled): a fast
        // sensor that crosses two boxes in one step meets them as it would have at a slower pace.
        struct Candidate {
            const Entry* other;
            Key key;
            bool touching;
            float at;
        };
        std::vector<Candidate> candidates;
        std::vector<bool>& judged = judgedBy[si];
        judged.assign(snapshot.size(), false);
        for (size_t oi = 0; oi < snapshot.size(); ++oi) {
            const Entry& o = snapshot[oi];
            if (o.order == s.order) continue;
            Collider* other = o.collider.get();
            if (!Usable(other) || &other->gameObject() == &sensor->gameObject()) continue;
            if (!judgedBy[oi].empty() && judgedBy[oi][si]) continue;
            judged[oi] = true;
            const Key key{std::min(s.order, o.order), std::max(s.order, o.order)};
            const OrientedBox& otherBox = other->WorldBox();
            if (!swept.Overlaps(Bounds::Of(otherBox))) {
                if (contacts_.count(key)) candidates.push_back({&o, key, false, 2.0f});
                continue;
            }
            const std::optional<float> at = FirstTouch(box, from, otherBox);
            candidates.push_back({&o, key, at.has_value(), at.value_or(2.0f)});
        }
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Candidate& a, const Candidate& b) { return a.at < b.at; });
        for (const Candidate& c : candidates) {
            if (!Usable(sensor)) break;  // a callback took the sensor away
            Collider* other = c.other->collider.get();
            if (!Usable(other)) continue;
            const bool known = contacts_.count(c.key) > 0;
            if (c.touching && !known) {
                contacts_[c.key] = Contact{s.collider, c.other->collider};
                Notify(*sensor, *other, true);
                if (Usable(other) && Usable(sensor)) Notify(*other, *sensor, true);
            } else if (!c.touching && known) {
                contacts_.erase(c.key);
                Notify(*sensor, *other, false);
                if (Usable(other) && Usable(sensor)) Notify(*other, *sensor, false);
            }
        }
        if (Collider* still = s.collider.get()) {
            still->previousCenter_ = still->WorldBox().center;
            still->hasPrevious_ = true;
        }
    }
    // Contacts whose collider went away end silently.
    for (auto it = contacts_.begin(); it != contacts_.end();) {
        it = (!Usable(it->second.sensor.get()) || !Usable(it->second.other.get())) ? contacts_.erase(it) : std::next(it);
    }
}

#include "platform/engine/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Collider.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace {

constexpr int kMaxSweepSamples = 64;

// Whether the sensor, moving in a straight line from `from` to its box `now` over the step,
// touches `other` (which stands still) anywhere on the way.
bool SweptOverlap(const OrientedBox& now, glm::vec3 from, const OrientedBox& other) {
    const glm::vec3 travel = now.center - from;
    const float distance = glm::length(travel);
    const float grain = std::max(1e-4f, 0.5f * std::min(now.smallestHalf(), other.smallestHalf()));
    const int samples = std::clamp(static_cast<int>(std::ceil(distance / grain)), 1, kMaxSweepSamples);
    OrientedBox box = now;
    for (int i = samples; i >= 0; --i) {
        box.center = from + travel * (static_cast<float>(i) / static_cast<float>(samples));
        if (OrientedBox::Overlap(box, other)) return true;
    }
    return false;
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
    std::map<Key, bool> evaluated;

    for (const Entry& s : snapshot) {
        Collider* sensor = s.collider.get();
        if (!Usable(sensor) || !sensor->sensor_) continue;
        const OrientedBox box = sensor->WorldBox();
        const glm::vec3 from = sensor->hasPrevious_ ? sensor->previousCenter_ : box.center;
        for (const Entry& o : snapshot) {
            if (o.order == s.order) continue;
            Collider* other = o.collider.get();
            if (!Usable(sensor)) break;  // a callback took the sensor away
            if (!Usable(other) || &other->gameObject() == &sensor->gameObject()) continue;
            const Key key{std::min(s.order, o.order), std::max(s.order, o.order)};
            if (evaluated.count(key)) continue;
            evaluated[key] = true;
            const bool touching = SweptOverlap(box, from, other->WorldBox());
            const bool known = contacts_.count(key) > 0;
            if (touching && !known) {
                contacts_[key] = Contact{s.collider, o.collider};
                Notify(*sensor, *other, true);
                if (Usable(other) && Usable(sensor)) Notify(*other, *sensor, true);
            } else if (!touching && known) {
                contacts_.erase(key);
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

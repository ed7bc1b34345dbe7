#pragma once
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/engine/Handle.h"

class Collider;
class Engine;

// The trigger contacts: the engine steps it after each fixed step's FixedUpdate. Each enabled
// sensor is swept from where it stood after the previous step to where it stands now, so a fast
// sensor cannot pass through a thin box; a new overlap sends OnTriggerEnter and an ended one
// OnTriggerExit, to the sensor's object first, then the other's, sensors in the order they were
// enabled and, for each sensor, the others in the order its path over the step meets them (then
// in the order they were enabled). A collider that a callback disables takes no further
// contact in that step; a disabled or destroyed collider's contacts end without a callback.
// Only the colliders whose bounds meet the box a sensor sweeps over are swept against (the
// colliders keep their world boxes while they stand still), so a step costs little per collider.
class Physics {
public:
    explicit Physics(Engine& engine) : engine_(engine) {}
    void Step();

    void Add(Collider& collider);
    void Remove(Collider& collider);
    int contactCount() const { return static_cast<int>(contacts_.size()); }

private:
    struct Entry {
        Handle<Collider> collider;
        std::uint64_t order = 0;
    };
    using Key = std::pair<std::uint64_t, std::uint64_t>;
    struct Contact {
        Handle<Collider> sensor;
        Handle<Collider> other;
    };

    static bool Usable(const Collider* c);
    static void Notify(Collider& self, Collider& other, bool enter);

    Engine& engine_;
    std::vector<Entry> colliders_;
    std::map<Key, Contact> contacts_;
    std::uint64_t nextOrder_ = 1;
};

#pragma once
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/SequenceHandle.h"

class Component;
class GameObject;
class Transform;

// Shakes of interface objects about z, at most one per object: a shake of an object that is still
// shaking stops the running one and starts from the rest rotation that one recorded, so
// overlapping shakes never leave the object tilted. The screen service and the effect layer each
// keep one.
class ShakeSet {
public:
    // On each frame for timer seconds the target turns to its rest angle plus a random angle in
    // -10..+10 degrees; at the end the rest rotation is set again. The shake runs on owner.
    void Start(Component& owner, Transform& target, float timer);
    // Shakes still running.
    int running() const;

private:
    struct Running {
        Handle<GameObject> object;
        glm::quat rest;
        SequenceHandle sequence;
    };
    std::vector<Running> running_;
};

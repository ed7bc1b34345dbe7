#pragma once
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class Transform;

// Shakes of interface objects about z, at most one per object whoever asks: a shake of an object
// that is still shaking stops the running one and starts from the rest rotation that one
// recorded, so overlapping shakes never leave the object tilted. The screen service and the
// effect layer shake through it.
class ShakeSet {
public:
    // On each frame for timer seconds the target turns to its rest angle plus a random angle in
    // -10..+10 degrees; at the end the rest rotation is set again. The shake runs on owner.
    static void Start(Component& owner, Transform& target, float timer);
};

// Kept on an object while it shakes: its rest rotation and the shake under way.
class ShakePose : public Component {
public:
    glm::quat rest{1.0f, 0.0f, 0.0f, 0.0f};
    Handle<Component> owner;
    SequenceHandle sequence;
};

/*
 * A tween turns the target around a rest rotation that a ShakePose component on the same object
 * keeps from one Start to the next.
 */
#include "services/ShakeSet.h"

#include <glm/gtc/constants.hpp>

#include "platform/engine/GameObject.h"
#include "platform/services/Random.h"
#include "platform/ui/Tween.h"

void ShakeSet::Start(Component& owner, Transform& target, float timer) {
    GameObject& object = target.gameObject();
    ShakePose* pose = object.GetComponent<ShakePose>();
    if (!pose) pose = &object.AddComponent<ShakePose>();
    if (pose->sequence.IsRunning()) {
        if (Component* running = pose->owner.get()) running->StopSequence(pose->sequence);
    } else {
        // Read only when no shake is running, since the current rotation would otherwise be a
        // random tilt.
        pose->rest = target.localRotation();
    }
    const Handle<GameObject> shaken(&object);
    const glm::quat rest = pose->rest;
    pose->owner = &owner;
    pose->sequence = owner.StartSequence(Tween::Run(timer, [shaken, rest](float t) {
        GameObject* live = shaken.get();
        if (!live) return false;
        // The step with t at 1 uses angle 0, which puts the object exactly at rest.
        const float angle = t >= 1.0f ? 0.0f : Random::Range(-10.0f, 10.0f);
        live->transform().SetLocalRotation(rest * glm::angleAxis(glm::radians(angle), glm::vec3(0.0f, 0.0f, 1.0f)));
        return true;
    }));
}

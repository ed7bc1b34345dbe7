/*
 * Shakes interface objects through tweens and keeps one record per object with its handle, rest
 * rotation and sequence. Finished records stay in the list until the next Start removes them, so
 * running counts the live ones instead of taking the list's size.
 */
#include "screens/ShakeSet.h"

#include <algorithm>
#include <glm/gtc/constants.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Random.h"
#include "platform/ui/Tween.h"

namespace {

Sequence _Shake(Handle<GameObject> object, glm::quat rest, float timer) {
    Sequence shake = Tween::Run(timer, [object, rest](float t) {
        GameObject* live = object.get();
        if (!live) return false;
        // The final step uses angle 0, which puts back exactly the rest rotation.
        const float angle = t >= 1.0f ? 0.0f : Random::Range(-10.0f, 10.0f);
        live->transform().SetLocalRotation(rest * glm::angleAxis(glm::radians(angle), glm::vec3(0.0f, 0.0f, 1.0f)));
        return true;
    });
    co_await std::move(shake);
}

} // namespace

void ShakeSet::Start(Component& owner, Transform& target, float timer) {
    const Handle<GameObject> object(&target.gameObject());
    // Done before the search, so a match is a shake still in progress and its rest rotation is
    // current.
    std::erase_if(running_, [](const Running& r) { return !r.object || !r.sequence.IsRunning(); });
    glm::quat rest = target.localRotation();
    const auto found = std::find_if(running_.begin(), running_.end(),
                                    [&](const Running& r) { return r.object == object; });
    if (found != running_.end()) {
        owner.StopSequence(found->sequence);
        // Mid-shake the object's own rotation includes a random tilt, say 7 degrees, which would
        // otherwise become the new rest.
        rest = found->rest;
        running_.erase(found);
    }
    running_.push_back({object, rest, owner.StartSequence(_Shake(object, rest, timer))});
}

int ShakeSet::running() const {
    return static_cast<int>(std::count_if(running_.begin(), running_.end(),
                                          [](const Running& r) { return r.object && r.sequence.IsRunning(); }));
}

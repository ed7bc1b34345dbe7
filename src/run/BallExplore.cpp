/*
 * Places a burst at its road record, gives its particle systems one shared fade, plays it and
 * hands the object back to the pool after a delay. Init takes the pose from the point, so that has
 * to be filled in first. It looks the systems up anew on each call.
 */
#include "run/BallExplore.h"

#include <algorithm>

#include "core/ObjectPool.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "run/InfiniteRun.h"

namespace {

ParticleSystem* SystemAt(GameObject& root, const char* path) {
    Transform* t = root.transform().Find(path);
    return t ? t->gameObject().GetComponent<ParticleSystem>() : nullptr;
}

} // namespace

void BallExplore::Init(glm::vec3 localPos, glm::vec4 color) {
    GameObject& self = gameObject();
    transform().SetPosition(point.position);
    transform().SetRotation(point.rotation);
    exploreEffect = SystemAt(self, "Explore");
    beam = SystemAt(self, "Explore/Beam");
    dust = SystemAt(self, "Explore/Dust");
    innerRing = SystemAt(self, "Explore/InnerRing");
    growRing = SystemAt(self, "Explore/GrowRing");
    if (Transform* e = transform().Find("Explore")) e->SetLocalPosition(localPos);
    const glm::vec3 rgb(color);
    // Both colour keys are the same, so only the alpha changes over a particle's life, from 0.5 to
    // 0; the alpha of the passed colour is dropped.
    gradient.SetKeys({{rgb, 0.0f}, {rgb, 1.0f}}, {{0.5f, 0.0f}, {0.0f, 1.0f}});
    for (ParticleSystem* p : {exploreEffect.get(), beam.get(), dust.get(), innerRing.get(), growRing.get()}) {
        if (p) p->simulation.settings.colorOverLifetime = gradient;
    }
    if (ParticleSystem* p = exploreEffect.get()) p->Play();
    AutoDestroy(kLifeTime);
}

void BallExplore::AutoDestroy(float delay) {
    // Stops a countdown left from an earlier call, which would otherwise recycle the object before
    // the new delay is over.
    StopAllSequences();
    StartSequence(_AutoDestroy(delay));
}

Sequence BallExplore::_AutoDestroy(float delay) {
    co_await WaitForSeconds(delay);
    if (InfiniteRun* run = InfiniteRun::Instance.get(); run && run->Controller) {
        auto& list = run->allBallExplores;
        // Done before the recycling below, so the list does not keep a burst that is back in the
        // pool.
        list.erase(std::remove_if(list.begin(), list.end(), [this](const Handle<BallExplore>& h) { return h.get() == this; }),
                   list.end());
    }
    ObjectPool::Recycle(&gameObject());
}

/*
 * Fills the preview's handles: the circle effect from the prefab data, the ball holder and camera
 * from named children.
 */
#include "run/View3DBall.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabNode.h"
#include "platform/engine/Resolver.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"

void View3DBall::Load(const PrefabNode& node, Resolver& resolver) {
    Component::Load(node, resolver);
    circleAnimation = resolver.GetHandle<ParticleSystem>(node, "circleAnimation");
}

void View3DBall::Awake() {
    // The first instance keeps the slot; a later one leaves it alone, and OnDestroy clears only
    // its own entry.
    if (!Instance) Instance = this;
    if (Transform* t = transform().Find("Ball")) ballParent = &t->gameObject();
    if (Transform* t = transform().Find("Camera")) camera = t->gameObject().GetComponent<Camera>();
}

void View3DBall::OnDestroy() {
    if (Instance == this) Instance.reset();
}

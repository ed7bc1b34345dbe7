/*
 * Places a gate from its record, then looks up its collider and body renderer.
 */
#include "run/WhiteGate.h"

#include "platform/engine/Collider.h"
#include "platform/engine/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "run/InfiniteRun.h"
#include "run/RoadObjectLayout.h"

void WhiteGate::Init() {
    GameObject& self = gameObject();
    RoadObjectLayout::Place(self, point, timeAppear, lbTimer);
    gateCollider = GetComponent<Collider>();
    const float speed = InfiniteRun::Instance ? InfiniteRun::Instance->RunnerSpeed() : 75.0f;
    // Shifts the collider back by 0.05 s of travel, so the offset grows with speed: at 75 it is
    // -3.75.
    if (Collider* c = gateCollider.get()) c->center = glm::vec3(0.0f, 0.0f, -0.05f * speed);
    GameObject* body = RoadObjectLayout::Child(self, "Body");
    gateRender = body ? body->GetComponent<MeshRenderer>() : nullptr;
}

/*
 * Readies a pooled gold row for its next record: Init places it, shows the pickup and lines the
 * arrow and effect up with it, after which EnableArrow may be called.
 */
#include "run/GoldItem.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "run/RoadObjectLayout.h"

void GoldItem::Init() {
    GameObject& self = gameObject();
    RoadObjectLayout::Place(self, customTrans, timeAppear, lbTimer);
    GameObject* effect = RoadObjectLayout::Child(self, "Explore");
    explore = effect ? effect->GetComponent<ParticleSystem>() : nullptr;
    isFourBall = customTrans.isFourBall;
    goldTrans = transform().childCount() > 0 ? &transform().GetChild(0).gameObject() : nullptr;
    arrow = RoadObjectLayout::Child(self, "Arrow");
    if (GameObject* a = arrow.get()) a->SetActive(false);
    GameObject* gold = goldTrans.get();
    if (!gold) return;
    // A row from the pool may still have its pickup hidden from the last time it was taken.
    gold->SetActive(true);
    // Without a lane position the pickup stays where it is, and arrow and effect follow it there.
    if (const std::optional<float> x = RoadObjectLayout::LaneX(customTrans.line, isFourBall)) {
        gold->transform().SetLocalPosition(glm::vec3(*x, 2.0f, 0.0f));
    }
    const glm::vec3 at = gold->transform().localPosition();
    if (GameObject* a = arrow.get()) a->transform().SetLocalPosition(at);
    if (effect) effect->transform().SetLocalPosition(at);
}

void GoldItem::EnableArrow() { RoadObjectLayout::EnableArrow(*this, arrow.get(), 4.0f, 6.0f); }

/*
 * Readies a box from its record: it is placed and labelled first, then its burst effect is looked
 * up and its visible part starts bobbing between heights 1 and 3.
 */
#include "run/MisteryBox.h"

#include "platform/engine/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "run/RoadObjectLayout.h"

void MisteryBox::Init() {
    GameObject& self = gameObject();
    boxId = customTrans.line;
    RoadObjectLayout::Place(self, customTrans, timeAppear, lbTimer);
    GameObject* effect = RoadObjectLayout::Child(self, "Explore");
    explore = effect ? effect->GetComponent<ParticleSystem>() : nullptr;
    boxTrans = RoadObjectLayout::Child(self, "Box");
    // A bobbing left from an earlier use would fight the new one over the same height.
    StopAllSequences();
    if (GameObject* box = boxTrans.get()) {
        box->SetActive(true);
        StartSequence(RoadObjectLayout::_ArrowAnimation(box->transform(), 1.0f, 3.0f, 0.5f));
    }
}

#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "run/CSplinePoint.h"

class TextMesh;
class ParticleSystem;

// A mystery-box pickup bobbing over the middle of its road; one road carries at most one. Pooled;
// the spawner gives it its record and calls Init, the ball judge opens it (burst, box hidden) and
// clears its road's box slot by boxId.
class MisteryBox : public Component {
public:
    CSplinePoint customTrans;
    Handle<GameObject> boxTrans;
    int boxId = 0;
    float timeAppear = 0.0f;
    Handle<TextMesh> lbTimer;
    Handle<ParticleSystem> explore;

    void Init();
};

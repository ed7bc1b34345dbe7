#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "run/CSplinePoint.h"

class TextMesh;
class ParticleSystem;

// A gold pickup in one lane (its child 0, tagged "Gold"), with its sparkle and tutorial arrow.
// Pooled; the spawner gives it its record and calls Init, the ball judge hides the pickup.
class GoldItem : public Component {
public:
    CSplinePoint customTrans;
    Handle<GameObject> goldTrans;
    bool isFourBall = false;
    float timeAppear = 0.0f;
    Handle<TextMesh> lbTimer;
    Handle<ParticleSystem> explore;
    Handle<GameObject> arrow;

    void Init();
    void EnableArrow();
};

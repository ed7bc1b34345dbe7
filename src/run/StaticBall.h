#pragma once
#include <string>

#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "run/CSplinePoint.h"

class TextMesh;
class Collider;

// A single colour ball standing in one lane of the road (a real one to collect, or a fake one in a
// wrong colour), with its shadow, its miss tracker and the tutorial arrow. Pooled; the spawner
// gives it its record and calls Init, the ball judge marks it earned and hides its parts.
class StaticBall : public Component {
public:
    CSplinePoint point;
    bool isLoaded = false;
    int currBall = 0;
    Handle<GameObject> ball;
    glm::vec4 currColor{1.0f};
    bool isFakeBall = false;
    bool isEarn = false;
    bool isFourBall = false;
    Handle<GameObject> arrow;
    Handle<GameObject> shadow;
    Handle<Collider> collider;
    float timeAppear = 0.0f;
    Handle<TextMesh> lbTimer;

    void Init(int line, bool fakeBall);
    void EnableArrow();
    void DisableArrow();
};

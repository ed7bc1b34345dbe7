#pragma once
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "run/CSplinePoint.h"

class TextMesh;
class Collider;
class RotateObject;

// A colour ball that slides from side to side across the road, spinning as it rolls, with its
// shadow following it; real or fake like the standing ball. Pooled; the spawner gives it its
// record and calls Init, the ball judge marks it earned and hides its parts.
class MoveBall : public Component {
public:
    CSplinePoint point;
    bool isLoaded = false;
    int currBall = 0;
    Handle<GameObject> ball;
    Handle<GameObject> shadow;
    glm::vec3 shadowPos{0.0f};
    Handle<RotateObject> rotateObj;
    glm::vec4 currColor{1.0f};
    bool isMoveRight = true;
    bool isFakeBall = false;
    bool isEarn = false;
    bool isFourBall = false;
    Handle<GameObject> arrow;
    Handle<Collider> collider;
    float timeAppear = 0.0f;
    Handle<TextMesh> lbTimer;

    static constexpr float kTurnX = 4.0f;

    void Init(int line, bool fakeBall);
    void Update() override;
    void EnableArrow();
    void DisableArrow();

private:
    GameObject* CreateBall();
};

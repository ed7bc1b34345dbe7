/*
 * Sets up and drives a ball that shuttles across the road. Init places the object, reuses or makes
 * the ball model under it, then picks lane and colour, since the skin and the shadow tint both
 * depend on currColor. Update moves the ball sideways each frame, drags shadow and arrow along,
 * and flips isMoveRight together with the spin direction at the turning points.
 */
#include "run/MoveBall.h"

#include "core/GSetting.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "run/PrefabSupport.h"
#include "run/RoadObjectLayout.h"
#include "run/RotateObject.h"

// The new spin component keeps its default RIGHT direction, which agrees with isMoveRight starting
// true. Without a template this returns null, and Init then skips each step that needs a ball.
GameObject* MoveBall::CreateBall() {
    const PrefabSupport* support = PrefabSupport::Instance.get();
    GameObject* prefab = support ? support->ballPrefab.get() : nullptr;
    if (!prefab) {
        Debug::LogError("MoveBall: no ball template");
        return nullptr;
    }
    GameObject& made = Instantiate(*prefab, &transform());
    RotateObject& spin = made.AddComponent<RotateObject>();
    spin.rotateSpeed = 200.0f;
    rotateObj = &spin;
    return &made;
}

void MoveBall::Init(int line, bool fakeBall) {
    GameObject& self = gameObject();
    RoadObjectLayout::Place(self, point, timeAppear, lbTimer);
    // A pooled object keeps its ball while the handle is live and currBall is 1; otherwise the old
    // one is destroyed first, so two models never share the parent.
    if (!isLoaded || currBall != 1 || !ball) {
        if (GameObject* old = ball.get()) Destroy(*old);
        isLoaded = true;
        currBall = 1;
        ball = CreateBall();
    }
    if (GameObject* b = ball.get()) collider = RoadObjectLayout::FitBall(*b, transform(), 0.0f, glm::vec3(1.4f, 1.4f, 2.5f));
    isFakeBall = fakeBall;
    isEarn = false;
    arrow = RoadObjectLayout::Child(self, "Arrow");
    shadow = RoadObjectLayout::Child(self, "Shadow");
    if (GameObject* a = arrow.get()) a->SetActive(false);
    if (GameObject* s = shadow.get()) {
        s->SetActive(true);
        shadowPos = s->transform().localPosition();
    }
    isFourBall = point.isFourBall;
    if (GameObject* b = ball.get()) {
        // Lane 2 of a three-ball row starts at x = 3.5; a lane outside the table leaves the ball
        // where it was.
        if (const std::optional<float> x = RoadObjectLayout::LaneX(line, isFourBall)) {
            b->transform().SetLocalPosition(glm::vec3(*x, 1.0f, 0.0f));
        }
    }

    const glm::vec4 segment = point.listColor.empty() ? glm::vec4(1.0f) : point.listColor[0];
    currColor = isFakeBall ? RoadObjectLayout::FakeColor(segment) : segment;
    if (GameObject* b = ball.get()) RoadObjectLayout::ApplyBallSkin(*b, RoadObjectLayout::PaletteIndex(currColor), RoadObjectLayout::View::Side);
    if (GameObject* s = shadow.get()) RoadObjectLayout::TintShadow(*s, currColor, GSetting::ShadownAlpha);
}

void MoveBall::Update() {
    GameObject* b = ball.get();
    if (!b) return;
    Transform& t = b->transform();
    const float step = GSetting::RunColorTrapSpeed * Time::deltaTime();
    const glm::vec3 p = t.localPosition();
    const float x = isMoveRight ? p.x + step : p.x - step;
    t.SetLocalPosition(glm::vec3(x, p.y, p.z));
    if (GameObject* s = shadow.get()) {
        const glm::vec3 sp = s->transform().localPosition();
        s->transform().SetLocalPosition(glm::vec3(x, sp.y, sp.z));
    }
    // Only x is replaced, because the arrow's height belongs to the bobbing sequence.
    if (GameObject* a = arrow.get(); a && a->activeSelf()) {
        const glm::vec3 ap = a->transform().localPosition();
        a->transform().SetLocalPosition(glm::vec3(x, ap.y, ap.z));
    }
    // The position is not clamped: from 3.95 a step of 0.1 reaches 4.05 and flips the direction.
    // Testing the direction too keeps a shorter next step, still beyond 4, from flipping it back.
    if (isMoveRight && x >= kTurnX) {
        isMoveRight = false;
        t.SetLocalEulerAngles(glm::vec3(0.0f));
        if (RotateObject* spin = rotateObj.get()) spin->rotateType = RotateObject::RotateType::LEFT;
    } else if (!isMoveRight && x <= -kTurnX) {
        isMoveRight = true;
        if (RotateObject* spin = rotateObj.get()) spin->rotateType = RotateObject::RotateType::RIGHT;
    }
}

void MoveBall::EnableArrow() { RoadObjectLayout::EnableArrow(*this, arrow.get(), 4.0f, 6.0f); }

void MoveBall::DisableArrow() {
    if (GameObject* a = arrow.get()) a->SetActive(false);
}

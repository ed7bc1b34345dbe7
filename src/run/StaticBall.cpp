/*
 * Prepares a pooled ball for its next use on the road. The point, timeAppear and lbTimer must be
 * set before Init, which places the object, makes or reuses the ball model, resets the flags, then
 * sets lane and colour. The shadow and arrow take their places from the ball's final position.
 */
#include "run/StaticBall.h"

#include "core/GSetting.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "run/PrefabSupport.h"
#include "run/RoadObjectLayout.h"

void StaticBall::Init(int line, bool fakeBall) {
    GameObject& self = gameObject();
    RoadObjectLayout::Place(self, point, timeAppear, lbTimer);
    // The model is kept between uses and rebuilt only if it is missing or of another kind. Without
    // a template ball stays empty, so the next Init tries again.
    if (!isLoaded || currBall != 1 || !ball) {
        if (GameObject* old = ball.get()) Destroy(*old);
        isLoaded = true;
        currBall = 1;
        const PrefabSupport* support = PrefabSupport::Instance.get();
        GameObject* prefab = support ? support->ballPrefab.get() : nullptr;
        if (prefab) {
            ball = &Instantiate(*prefab, &transform());
        } else {
            Debug::LogError("StaticBall: no ball template");
        }
    }
    if (GameObject* b = ball.get()) collider = RoadObjectLayout::FitBall(*b, transform(), 90.0f, glm::vec3(2.5f, 1.4f, 1.4f));
    isFakeBall = fakeBall;
    isEarn = false;
    arrow = RoadObjectLayout::Child(self, "Arrow");
    shadow = RoadObjectLayout::Child(self, "Shadow");
    if (GameObject* a = arrow.get()) a->SetActive(false);
    if (GameObject* s = shadow.get()) s->SetActive(true);
    // Must be set before LaneX, which needs it to turn the line into a position.
    isFourBall = point.isFourBall;

    if (GameObject* b = ball.get()) {
        if (const std::optional<float> x = RoadObjectLayout::LaneX(line, isFourBall)) {
            b->transform().SetLocalPosition(glm::vec3(*x, 1.0f, 0.0f));
        }
        // Read back after the move, so shadow and arrow follow the lane, or the old position when
        // LaneX gives none.
        const glm::vec3 at = b->transform().localPosition();
        if (GameObject* s = shadow.get()) s->transform().SetLocalPosition(glm::vec3(at.x, 0.12f, -1.35f));
        if (GameObject* a = arrow.get()) a->transform().SetLocalPosition(at);
    }

    // A point without colours gives white.
    const glm::vec4 segment = point.listColor.empty() ? glm::vec4(1.0f) : point.listColor[0];
    currColor = isFakeBall ? RoadObjectLayout::FakeColor(segment) : segment;
    // Uses currColor after the fake swap, so a fake ball wears its false colour.
    if (GameObject* b = ball.get()) RoadObjectLayout::ApplyBallSkin(*b, RoadObjectLayout::PaletteIndex(currColor));
    if (GameObject* s = shadow.get()) RoadObjectLayout::TintShadow(*s, currColor, GSetting::ShadownAlpha);
}

void StaticBall::EnableArrow() { RoadObjectLayout::EnableArrow(*this, arrow.get(), 4.0f, 6.0f); }

void StaticBall::DisableArrow() {
    if (GameObject* a = arrow.get()) a->SetActive(false);
}

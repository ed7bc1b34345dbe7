/*
 * Lays a row of three or four balls across the road, colours them from the obstacle record and
 * marks one with an arrow. Init makes the balls and keeps them for later calls, which then only
 * change what is shown and where it stands. It has to run before SetLineColor, which works on the
 * balls and the arrow that Init sets.
 */
#include "run/ColorBallTrap.h"

#include <array>

#include "core/GSetting.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "run/InfiniteRun.h"
#include "run/RoadObjectLayout.h"

namespace {

// The ball that carries a model renderer (the renderer's object is the ball's child 0).
GameObject* BallOf(MeshRenderer* model) {
    if (!model) return nullptr;
    // Climbs from the model's parent to the nearest ancestor tagged ColorBall, so the depth of the
    // model below its ball does not matter.
    Transform* parent = model->gameObject().transform().parent();
    while (parent && !parent->gameObject().CompareTag("ColorBall")) parent = parent->parent();
    return parent ? &parent->gameObject() : nullptr;
}

MeshRenderer* ModelOf(GameObject* ball) {
    // The null returned here ends as a skipped ball: SetColor passes it to BallOf, which gives
    // null again.
    if (!ball || ball->transform().childCount() == 0) return nullptr;
    return ball->transform().GetChild(0).gameObject().GetComponentInChildren<MeshRenderer>(true);
}

} // namespace

void ColorBallTrap::Init() {
    GameObject& self = gameObject();
    RoadObjectLayout::Place(self, point, timeAppear, lbTimer);
    GameObject* body = RoadObjectLayout::Child(self, "Body");
    std::array<Handle<GameObject>*, 4> balls{&ballOne, &ballTwo, &ballThree, &ballFour};
    const bool complete = ballOne && ballTwo && ballThree && ballFour;
    // One missing ball is enough to replace all four, so old and new balls are not mixed. If
    // nothing can be made, the handles are left empty and the next Init tries again.
    if (!isLoaded || currBall != 1 || !complete) {
        for (Handle<GameObject>* b : balls) {
            if (GameObject* old = b->get()) Destroy(*old);
        }
        isLoaded = true;
        currBall = 1;
        InfiniteRun* run = InfiniteRun::Instance.get();
        if (!run || !body) Debug::LogError("ColorBallTrap: no road builder or no Body to make balls under");
        for (int i = 0; i < 4; ++i) {
            GameObject* made = run && body ? run->CreateBall(currBall, &body->transform()) : nullptr;
            if (made) {
                made->SetName("Ball_" + std::to_string(i));
                made->transform().SetLocalEulerAngles(glm::vec3(0.0f, 90.0f, 0.0f));
                run->CreateShadow(&made->transform());
            }
            *balls[i] = made;
        }
    }
    arrow = RoadObjectLayout::Child(self, "Body/Arrow");
    if (GameObject* a = arrow.get()) a->SetActive(false);
    isFourBall = point.isFourBall;
    for (int i = 0; i < 4; ++i) {
        GameObject* b = balls[i]->get();
        if (!b) continue;
        // The fourth ball is made for a row of three too, but hidden; destroying it would make the
        // set incomplete and force a rebuild on the next Init.
        b->SetActive(i < 3 || isFourBall);
        // A kept ball may come back with its shadow hidden from its last use.
        if (GameObject* s = RoadObjectLayout::Child(*b, "Shadow")) s->SetActive(true);
        const std::optional<float> x = RoadObjectLayout::LaneX(i, isFourBall);
        if (x) b->transform().SetLocalPosition(glm::vec3(*x, 0.0f, 0.0f));
        if (Collider* c = b->GetComponent<Collider>(); c && b->activeSelf()) {
            c->isTrigger = true;
            // The ball is turned 90 degrees about y, so the box's z side lies along the row: 1.4
            // for four balls, 1.8 for three.
            c->size = isFourBall ? glm::vec3(2.5f, 1.4f, 1.4f) : glm::vec3(2.5f, 1.8f, 1.8f);
        }
    }
}

void ColorBallTrap::SetLineColor(int line) {
    GameObject* one = ballOne.get();
    GameObject* two = ballTwo.get();
    GameObject* three = ballThree.get();
    GameObject* four = ballFour.get();
    std::array<GameObject*, 4> order{one, two, three, four};
    if (line == 1) order = {two, one, three, four};
    if (line == 2) order = {three, one, two, four};
    if (line == 3) order = {four, one, two, three};
    for (std::size_t k = 0; k < order.size(); ++k) {
        // With a shorter colour list, the remaining balls keep the skin they already had.
        if (k >= point.listColor.size()) break;
        SetColor(point.listColor[k], ModelOf(order[k]));
    }
    // Arrow and balls both sit under Body, so the local position can be copied as it is.
    if (GameObject* a = arrow.get(); a && order[0]) a->transform().SetLocalPosition(order[0]->transform().localPosition());
}

void ColorBallTrap::SetColor(const glm::vec4& color, MeshRenderer* model) {
    GameObject* b = BallOf(model);
    if (!b) return;
    if (GameObject* s = RoadObjectLayout::Child(*b, "Shadow")) {
        RoadObjectLayout::TintShadow(*s, color, GSetting::ShadownAlpha + 0.2f);
    }
    // The shadow is tinted with the colour itself, while the ball gets a skin chosen by the
    // colour's palette index.
    RoadObjectLayout::ApplyBallSkin(*b, RoadObjectLayout::PaletteIndex(color));
}

void ColorBallTrap::EnableArrow() { RoadObjectLayout::EnableArrow(*this, arrow.get(), 3.0f, 5.0f); }

void ColorBallTrap::DisableArrow() {
    if (GameObject* a = arrow.get()) a->SetActive(false);
}

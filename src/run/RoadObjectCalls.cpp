/*
 * Answers the ball's questions about an object it touched by probing for the road-object
 * components one after another. Bind stores these functions in the ball's hook table, so the
 * ball's code needs none of the concrete classes. They keep no state of their own: what they
 * change lives in the touched object's component. An object of no matching kind gives null, false
 * or an empty result, or is left alone.
 */
#include "run/RoadObjectCalls.h"

#include "platform/engine/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "run/BallController.h"
#include "run/ColorBallTrap.h"
#include "run/ColorGate.h"
#include "run/GoldItem.h"
#include "run/MisteryBox.h"
#include "run/MoveBall.h"
#include "run/StaticBall.h"
#include "run/WhiteGate.h"

namespace roadobjects {

namespace {

// The pointer leads into the component itself, so it is valid only while that component lives, and
// its contents change when a pooled object gets a new record.
const CSplinePoint* Record(GameObject& o) {
    if (auto* c = o.GetComponent<StaticBall>()) return &c->point;
    if (auto* c = o.GetComponent<MoveBall>()) return &c->point;
    if (auto* c = o.GetComponent<ColorBallTrap>()) return &c->point;
    if (auto* c = o.GetComponent<ColorGate>()) return &c->point;
    if (auto* c = o.GetComponent<WhiteGate>()) return &c->point;
    if (auto* c = o.GetComponent<GoldItem>()) return &c->customTrans;
    if (auto* c = o.GetComponent<MisteryBox>()) return &c->customTrans;
    return nullptr;
}

// A row carries no earned flag here; only its arrow is put away. The single balls also lose their
// shadow.
void MarkEarned(GameObject& o) {
    if (auto* c = o.GetComponent<StaticBall>()) {
        c->isEarn = true;
        if (GameObject* s = c->shadow.get()) s->SetActive(false);
        c->DisableArrow();
    } else if (auto* m = o.GetComponent<MoveBall>()) {
        m->isEarn = true;
        if (GameObject* s = m->shadow.get()) s->SetActive(false);
        m->DisableArrow();
    } else if (auto* row = o.GetComponent<ColorBallTrap>()) {
        row->DisableArrow();
    }
}

// Rows, gates and pickups answer false, as do fake balls and balls already marked by MarkEarned.
bool IsRealUnearned(GameObject& o) {
    if (auto* c = o.GetComponent<StaticBall>()) return !c->isFakeBall && !c->isEarn;
    if (auto* m = o.GetComponent<MoveBall>()) return !m->isFakeBall && !m->isEarn;
    return false;
}

// The id is returned even when the effect or the box part is missing; an empty result means only
// that the object is not a mystery box.
std::optional<int> OpenMisteryBox(GameObject& o) {
    auto* box = o.GetComponent<MisteryBox>();
    if (!box) return std::nullopt;
    if (ParticleSystem* p = box->explore.get()) p->Play();
    if (GameObject* b = box->boxTrans.get()) b->SetActive(false);
    return box->boxId;
}

// Unlike MarkEarned, this leaves isEarn and the arrow untouched, so a real ball still counts as
// unearned.
void HideShadow(GameObject& o) {
    if (auto* c = o.GetComponent<StaticBall>()) {
        if (GameObject* s = c->shadow.get()) s->SetActive(false);
    } else if (auto* m = o.GetComponent<MoveBall>()) {
        if (GameObject* s = m->shadow.get()) s->SetActive(false);
    }
}

} // namespace

void Bind(BallController& ball) {
    ball.roadObjects.Record = Record;
    ball.roadObjects.MarkEarned = MarkEarned;
    ball.roadObjects.IsRealUnearned = IsRealUnearned;
    ball.roadObjects.IsGoldItem = [](GameObject& o) { return o.GetComponent<GoldItem>() != nullptr; };
    ball.roadObjects.OpenMisteryBox = OpenMisteryBox;
    ball.roadObjects.HideShadow = HideShadow;
}

} // namespace roadobjects

/*
 * Looks its two overlay children up by name on the first Update, then has GameCam place them from
 * the ball's position.
 */
#include "run/BallBasic.h"

#include "data/RemoteCfg.h"
#include "platform/engine/Transform.h"
#include "run/GameCam.h"

void BallBasic::Update() {
    if (!found_) {
        // Set whether or not the children exist, so a model without them is not searched again in
        // later frames.
        found_ = true;
        if (Transform* t = transform().Find("BallSprite")) ball = &t->gameObject();
        if (Transform* t = transform().Find("UVFake")) uvTrans = &t->gameObject();
    }
    GameCam* cam = GameCam::Instance.get();
    if (!cam) return;
    const Transform* parent = transform().parent();
    if (GameObject* sprite = ball.get(); sprite && RemoteCfg::GetBool(RemoteKey::ActiveBall3DFake) &&
                                         (!parent || parent->gameObject().name() != "BallController")) {
        cam->SetUVPos(sprite->transform(), transform().position(), 0.0f);
    }
    if (GameObject* uv = uvTrans.get()) cam->SetUVPos(uv->transform(), transform().position(), 1.5f);
}

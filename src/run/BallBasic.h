#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

// Keeps the camera-facing overlays of a ball model turned to the camera: its "UVFake" always, and
// its flat "BallSprite" when sprite balls are on and the model is a road ball (not the player's,
// whose parent is the BallController). On the ball template, so every road ball carries it.
class BallBasic : public Component {
public:
    Handle<GameObject> ball;    // child "BallSprite"
    Handle<GameObject> uvTrans; // child "UVFake"

    void Update() override;

private:
    bool found_ = false;
};

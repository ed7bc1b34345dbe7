#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Sequence.h"

class Camera;
class ParticleSystem;

// Holds the shop's 3D ball preview (a "Ball" child and its own "Camera"). The preview is not
// shown in this version: the shop, the home screen and the special reward popup call its
// operations, which keep the preview hidden; the reward popup drives the camera and the circle
// effect directly.
class View3DBall : public Component {
public:
    static inline Handle<View3DBall> Instance;
    static inline float countTimer = 0.0f;

    Handle<GameObject> ballParent;  // the "Ball" child, whose transform holds the preview
    Handle<GameObject> ball;
    Handle<Camera> camera;
    Handle<ParticleSystem> circleAnimation;
    float timer = 0.0f;

    void Awake() override;
    void OnDestroy() override;
    void Load(const PrefabNode& node, Resolver& resolver) override;

    void Hide3DBall() {}
    void Show3DBall() {}
    void Show3DBall(float delay) { (void)delay; }
    void LoadBall(int Id) { (void)Id; }
};

#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Sequence.h"

class PrefabNode;
class Resolver;

// The splash scene's only component: it waits, then loads the start-up scene "0.Init".
class loading : public Component {
public:
    static constexpr float SplashSeconds = 4.5f;

    void Start() override;

private:
    Sequence load();
};

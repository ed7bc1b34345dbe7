#pragma once
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Sequence.h"
#include "platform/render/Gradient.h"
#include "run/CSplinePoint.h"

class ParticleSystem;

// The coloured burst shown where the ball collected a road ball: five particle systems fading
// from the ball's colour. Pooled but not listed; the spawner's CreateBallExplore starts it and it
// goes back to its pool by itself after 4 s (or at the collector, if that comes first).
class BallExplore : public Component {
public:
    CSplinePoint point;
    Handle<ParticleSystem> exploreEffect;
    Handle<ParticleSystem> beam;
    Handle<ParticleSystem> dust;
    Handle<ParticleSystem> innerRing;
    Handle<ParticleSystem> growRing;
    Gradient gradient;

    static constexpr float kLifeTime = 4.0f;

    void Init(glm::vec3 localPos, glm::vec4 color);
    void AutoDestroy(float delay);

private:
    Sequence _AutoDestroy(float delay);
};

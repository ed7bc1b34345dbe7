#pragma once
#include <string>

#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "run/CSplinePoint.h"

class TextMesh;
class Collider;
class MeshRenderer;

// A white gate across the road: the ball hops through it and keeps its colour. Pooled; the
// spawner gives it its record and calls Init.
class WhiteGate : public Component {
public:
    CSplinePoint point;
    Handle<MeshRenderer> gateRender;
    Handle<Collider> gateCollider;
    float timeAppear = 0.0f;
    Handle<TextMesh> lbTimer;

    void Init();
    void SetColor(const glm::vec4& color) { (void)color; }
};

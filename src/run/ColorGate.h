#pragma once
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Sequence.h"
#include "run/CSplinePoint.h"

class TextMesh;
class Collider;
class MeshRenderer;

// A gate across the road that gives the ball its record's colour. A troll gate flickers through
// the other palette colours while the runner comes near and settles on its true colour 0.3 s
// before the runner reaches it. Pooled; the spawner gives it its record and calls Init.
class ColorGate : public Component {
public:
    CSplinePoint point;
    glm::vec4 gateColor{1.0f};
    Handle<MeshRenderer> gateRender;
    Handle<Collider> gateCollider;
    glm::vec4 mainColor{1.0f};
    bool isTrollGate = false;
    float changeColorTimer = 0.0f;
    std::vector<glm::vec4> listColor;
    bool isLoadCorrectGate = false;
    float timeAppear = 0.0f;
    Handle<TextMesh> lbTimer;

    static constexpr float kFadeTime = 0.3f;

    void Init(bool trollGate, float currentPlayerDistance);
    void FixedUpdate() override;
    // Writes the colour to the gate's "_Color" and "_EmissionColor".
    void SetColor(const glm::vec4& color);
    void ChangeRandomColor();
    void ChangeCorrectColor();
    Sequence _ChangeColor(glm::vec4 newColor, float timer);
};

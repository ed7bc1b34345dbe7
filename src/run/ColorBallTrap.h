#pragma once
#include <string>

#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "run/CSplinePoint.h"

class TextMesh;
class MeshRenderer;

// A row of three or four colour balls across the road, one per lane; the ball in the record's
// lane has the segment's colour, the others the segment's other colours. Pooled; the spawner gives
// it its record and calls Init then SetLineColor, the ball judge hides the balls it collects.
class ColorBallTrap : public Component {
public:
    CSplinePoint point;
    bool isFourBall = false;
    bool isLoaded = false;
    int currBall = 0;
    Handle<GameObject> ballOne;
    Handle<GameObject> ballTwo;
    Handle<GameObject> ballThree;
    Handle<GameObject> ballFour;
    Handle<GameObject> arrow;
    float timeAppear = 0.0f;
    Handle<TextMesh> lbTimer;

    void Init();
    void SetLineColor(int line);
    void SetColor(const glm::vec4& color, MeshRenderer* model);
    void EnableArrow();
    void DisableArrow();
};

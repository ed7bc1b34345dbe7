/*
 * Turns the object a little each fixed step, reading the direction afresh so that other code may
 * flip rotateType at any time.
 */
#include "run/RotateObject.h"

#include <glm/vec3.hpp>

#include "platform/engine/PrefabNode.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

void RotateObject::FixedUpdate() {
    const bool right = rotateType == RotateType::RIGHT;
    glm::vec3 dir(0.0f);
    // AxisType X turns about local z, Y about x and Z about y. At speed 200 and a 0.02 s step, X
    // with RIGHT turns -4 degrees about z.
    switch (axisType) {
    case AxisType::X: dir = right ? glm::vec3(0, 0, -1) : glm::vec3(0, 0, 1); break;
    case AxisType::Y: dir = right ? glm::vec3(1, 0, 0) : glm::vec3(-1, 0, 0); break;
    case AxisType::Z: dir = right ? glm::vec3(0, 1, 0) : glm::vec3(0, -1, 0); break;
    default: return;
    }
    transform().Rotate(dir * Time::fixedDeltaTime() * rotateSpeed);
}

void RotateObject::Load(const PrefabNode& node, Resolver& resolver) {
    Component::Load(node, resolver);
    rotateSpeed = node.GetFloat("rotateSpeed", rotateSpeed);
    // The number is cast unchecked; one outside 0-2 reaches the switch's default and the object
    // does not turn.
    axisType = static_cast<AxisType>(node.GetInt("axisType", static_cast<int>(axisType)));
    rotateType = static_cast<RotateType>(node.GetInt("rotateType", static_cast<int>(rotateType)));
}

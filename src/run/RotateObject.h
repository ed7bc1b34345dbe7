#pragma once
#include "platform/engine/Component.h"

// Spins its object about one local axis at a fixed rate, in the fixed step: the ball's roll and
// the sliding road balls. The ball and the road objects add it and flip its direction.
class RotateObject : public Component {
public:
    enum class AxisType { X = 0, Y = 1, Z = 2 };
    enum class RotateType { LEFT = 0, RIGHT = 1 };

    float rotateSpeed = 100.0f;  // degrees per second
    AxisType axisType = AxisType::X;
    RotateType rotateType = RotateType::RIGHT;

    void FixedUpdate() override;
    // Settings: "rotateSpeed", "axisType" (0-2), "rotateType" (0 LEFT, 1 RIGHT).
    void Load(const PrefabNode& node, Resolver& resolver) override;
};

/*
 * Advances its own stored angle, read once in Awake, and writes it back each frame.
 */
#include "run/Rotate.h"

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

void Rotate::Awake() { angle = transform().eulerAngles(); }

void Rotate::Update() {
    angle.y += Time::deltaTime() * 100.0f;
    transform().SetEulerAngles(angle);
}

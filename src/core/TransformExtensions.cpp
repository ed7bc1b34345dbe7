/*
 * Forwards each call to the transform's own setters, with a flag choosing local or world values
 * where both are offered.
 */
#include "core/TransformExtensions.h"

#include "platform/engine/Transform.h"

namespace TransformExtensions {

float GetLocalPosY(const Transform& tf) { return tf.localPosition().y; }

void SetPosition(Transform& tf, glm::vec3 pos, bool space) {
    if (space) tf.SetLocalPosition(pos);
    else tf.SetPosition(pos);
}

void SetLocalPosition(Transform& tf, glm::vec3 pos) { tf.SetLocalPosition(pos); }

// Reads the whole local position and writes it back so that x and z keep their values.
void SetLocalY(Transform& tf, float y) {
    glm::vec3 p = tf.localPosition();
    p.y = y;
    tf.SetLocalPosition(p);
}

// One factor is spread over all three axes; both overloads set the local scale.
void SetScale(Transform& tf, float scale) { tf.SetLocalScale(glm::vec3(scale)); }
void SetScale(Transform& tf, glm::vec3 scale) { tf.SetLocalScale(scale); }

void SetRotation(Transform& tf, glm::vec3 rot, bool space) {
    if (space) tf.SetLocalEulerAngles(rot);
    else tf.SetEulerAngles(rot);
}

} // namespace TransformExtensions

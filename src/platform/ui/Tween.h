#pragma once
#include <functional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Sequence.h"

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Text;
class Transform;

// Timed changes of interface values, each a sequence to start on the component that owns the
// change (`StartSequence(Tween::Alpha(image, 0, 1, 0.3f))`). Every one follows the same rule: t
// starts at 0 and grows each frame by the frame time / duration, the value is the start blended
// toward the end by t clamped to 0..1, the end value is set exactly once t reaches 1 and the
// sequence ends; a duration of 0 or less sets the end value at once. The start value is set when
// the sequence starts. Unscaled tweens run on real frame time (while the game is paused). A tween
// whose target is destroyed ends quietly; stopping the sequence leaves the value where it is.
class Tween {
public:
    enum class TimeMode { Scaled, Unscaled };

    // The rule itself: calls step(t) each frame with t in 0..1 (exactly 1 last). step returns
    // false to end early (its target is gone).
    static Sequence Run(float duration, std::function<bool(float)> step, TimeMode mode = TimeMode::Scaled);

    static Sequence LocalPosition(Transform& target, glm::vec3 from, glm::vec3 to, float duration,
                                  TimeMode mode = TimeMode::Scaled);
    // From wherever the target is when the sequence starts.
    static Sequence LocalPositionTo(Transform& target, glm::vec3 to, float duration, TimeMode mode = TimeMode::Scaled);
    static Sequence AnchoredPosition(RectTransform& target, glm::vec2 from, glm::vec2 to, float duration,
                                     TimeMode mode = TimeMode::Scaled);
    // Uniform local scale.
    static Sequence Scale(Transform& target, float from, float to, float duration, TimeMode mode = TimeMode::Scaled);
    // The local z angle in degrees.
    static Sequence ZRotation(Transform& target, float from, float to, float duration, TimeMode mode = TimeMode::Scaled);
    // The graphic's alpha (image or text), its colour kept.
    static Sequence Alpha(Graphic& target, float from, float to, float duration, TimeMode mode = TimeMode::Scaled);
    static Sequence Alpha(CanvasGroup& target, float from, float to, float duration, TimeMode mode = TimeMode::Scaled);
    static Sequence FillAmount(Image& target, float from, float to, float duration, TimeMode mode = TimeMode::Scaled);
    // Whole sizes only: the blended size is truncated.
    static Sequence FontSize(Text& target, int from, int to, float duration, TimeMode mode = TimeMode::Scaled);
};

/*
 * Each tween here packs its change into a step function and hands it to Run, which owns the clock
 * and decides when the change is over. The step turns a fraction of the time into a value and
 * writes it to the target. It holds a Handle rather than the target itself and returns false once
 * the target is gone, which is how Run learns to stop.
 */
#include "platform/ui/Tween.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

template <class T>
T Blend(const T& from, const T& to, float t) {
    return from + (to - from) * t;
}

// A step that sets `set(value)` on a live target, with the exact end value at t = 1.
template <class Target, class Value, class Set>
std::function<bool(float)> Stepper(Target& target, Value from, Value to, Set set) {
    // The step outlives this call, and the target may be destroyed between two frames, so the
    // handle is captured and asked again at each step.
    Handle<Target> handle(&target);
    return [handle, from, to, set](float t) {
        Target* live = handle.get();
        if (!live) return false;
        set(*live, t >= 1.0f ? to : Blend(from, to, t));
        return true;
    };
}

// Transforms are not engine objects; their object's life stands for theirs.
template <class Value, class Set>
std::function<bool(float)> TransformStepper(Transform& target, Value from, Value to, Set set) {
    Handle<GameObject> handle(&target.gameObject());
    return [handle, from, to, set](float t) {
        GameObject* live = handle.get();
        if (!live) return false;
        set(live->transform(), t >= 1.0f ? to : Blend(from, to, t));
        return true;
    };
}

} // namespace

Sequence Tween::Run(float duration, std::function<bool(float)> step, TimeMode mode) {
    if (duration <= 0.0f) {
        step(1.0f);
        co_return;
    }
    float t = 0.0f;
    // The start value is set before any time is counted, and the loop then adds the current frame
    // in the same go. With 0.125 s frames and a duration of 0.5 s the first frame steps 0 and
    // 0.25, and the next ones 0.5, 0.75 and 1.
    if (!step(0.0f)) co_return;
    for (;;) {
        const float dt = mode == TimeMode::Scaled ? Time::deltaTime() : Time::unscaledDeltaTime();
        t += dt / duration;
        // A frame that overshoots still steps with exactly 1, and nothing waits after it, so the
        // sequence ends in the frame that shows the end value.
        if (t >= 1.0f) {
            step(1.0f);
            co_return;
        }
        if (!step(t)) co_return;
        co_await NextFrame();
    }
}

Sequence Tween::LocalPosition(Transform& target, glm::vec3 from, glm::vec3 to, float duration, TimeMode mode) {
    return Run(duration, TransformStepper(target, from, to, [](Transform& tr, glm::vec3 v) { tr.SetLocalPosition(v); }), mode);
}

Sequence Tween::LocalPositionTo(Transform& target, glm::vec3 to, float duration, TimeMode mode) {
    // This is a plain function that returns Run's sequence, so the start position is read at the
    // moment of the call.
    return LocalPosition(target, target.localPosition(), to, duration, mode);
}

Sequence Tween::AnchoredPosition(RectTransform& target, glm::vec2 from, glm::vec2 to, float duration, TimeMode mode) {
    return Run(duration, Stepper(target, from, to, [](RectTransform& rt, glm::vec2 v) { rt.SetAnchoredPosition(v); }), mode);
}

Sequence Tween::Scale(Transform& target, float from, float to, float duration, TimeMode mode) {
    return Run(duration, TransformStepper(target, from, to, [](Transform& tr, float v) { tr.SetLocalScale(glm::vec3(v)); }), mode);
}

Sequence Tween::ZRotation(Transform& target, float from, float to, float duration, TimeMode mode) {
    return Run(duration, TransformStepper(target, from, to, [](Transform& tr, float v) {
                   // The angles are read anew at each step, so x and y keep what other code gives
                   // them meanwhile and z alone is driven.
                   glm::vec3 e = tr.localEulerAngles();
                   e.z = v;
                   tr.SetLocalEulerAngles(e);
               }), mode);
}

Sequence Tween::Alpha(Graphic& target, float from, float to, float duration, TimeMode mode) {
    return Run(duration, Stepper(target, from, to, [](Graphic& g, float v) { g.SetAlpha(v); }), mode);
}

Sequence Tween::Alpha(CanvasGroup& target, float from, float to, float duration, TimeMode mode) {
    return Run(duration, Stepper(target, from, to, [](CanvasGroup& g, float v) { g.SetAlpha(v); }), mode);
}

Sequence Tween::FillAmount(Image& target, float from, float to, float duration, TimeMode mode) {
    return Run(duration, Stepper(target, from, to, [](Image& i, float v) { i.SetFillAmount(v); }), mode);
}

Sequence Tween::FontSize(Text& target, int from, int to, float duration, TimeMode mode) {
    Handle<Text> handle(&target);
    return Run(duration, [handle, from, to](float t) {
        Text* live = handle.get();
        if (!live) return false;
        // From size 10 to 20 at t = 0.25 the blend is 12.5, which is set as 12.
        live->SetFontSize(t >= 1.0f ? to : static_cast<int>(static_cast<float>(from) + static_cast<float>(to - from) * t));
        return true;
    }, mode);
}

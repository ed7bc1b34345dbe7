/*
 * Flattens the tree under a canvas into a list of graphics, parents before children. Collect
 * starts Visit at the canvas with a neutral state; Visit works the object's matrix, groups and
 * mask into that state and hands it down. Entries are appended, so the caller clears the list when
 * it wants a fresh one.
 */
#include "platform/ui/CanvasWalker.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"

namespace {

// What an object inherits from above. Visit takes it by value, so one branch's changes never reach
// its siblings.
struct State {
    glm::mat4 matrix{1.0f};
    float alpha = 1.0f;
    bool clipped = false;
    glm::vec4 clip{0.0f};
    bool raycasts = true;
};

void Visit(GameObject& object, State state, bool root, std::vector<UIGraphicEntry>& out) {
    if (!object.activeSelf() || object.isDestroying()) return;
    const Transform& t = object.transform();
    const glm::vec3 scale = t.localScale();
    if (scale.x == 0.0f || scale.y == 0.0f) return;
    // The root's own matrix is skipped, as in Canvas::CanvasMatrixOf, so the results are in canvas
    // space.
    if (!root) state.matrix = state.matrix * t.localMatrix();
    for (auto* group : object.GetComponents<CanvasGroup>()) {
        if (!group->enabled()) continue;
        state.alpha *= group->alpha();
        if (!group->blocksRaycasts()) state.raycasts = false;
    }
    Mask* mask = object.GetComponent<Mask>();
    if (mask && !mask->enabled()) mask = nullptr;
    for (auto* graphic : object.GetComponents<Graphic>()) {
        if (!graphic->enabled()) continue;
        UIGraphicEntry e;
        e.graphic = graphic;
        e.toCanvas = state.matrix;
        e.alpha = state.alpha;
        // This is still the clip from above: an object's own mask narrows only its children,
        // further down.
        e.clipped = state.clipped;
        e.clip = state.clip;
        e.drawn = !(mask && !mask->showMaskGraphic());
        e.raycasts = state.raycasts;
        out.push_back(e);
    }
    if (mask) {
        if (auto* rt = object.GetComponent<RectTransform>()) {
            const RectTransform::Rect r = rt->rect();
            glm::vec2 lo(1e30f), hi(-1e30f);
            const glm::vec2 corners[4] = {r.min, {r.min.x, r.max().y}, r.max(), {r.max().x, r.min.y}};
            // A rotated or mirrored rectangle can have its extremes at any corner, so all four are
            // transformed and the clip is the upright box around them.
            for (const glm::vec2& c : corners) {
                const glm::vec4 p = state.matrix * glm::vec4(c, 0.0f, 1.0f);
                lo = glm::min(lo, glm::vec2(p));
                hi = glm::max(hi, glm::vec2(p));
            }
            if (state.clipped) {
                // Nested masks intersect, so a child mask can only shrink the clip.
                lo = glm::max(lo, glm::vec2(state.clip.x, state.clip.y));
                hi = glm::min(hi, glm::vec2(state.clip.z, state.clip.w));
            }
            state.clipped = true;
            // Masks that do not overlap leave hi below lo; raising it gives an empty box instead
            // of an inverted one, so x from 5 to 3 becomes 5 to 5.
            state.clip = {lo.x, lo.y, std::max(lo.x, hi.x), std::max(lo.y, hi.y)};
        }
    }
    for (int i = 0; i < t.childCount(); ++i) Visit(t.GetChild(i).gameObject(), state, false, out);
}

} // namespace

void CanvasWalker::Collect(Canvas& canvas, std::vector<UIGraphicEntry>& out) {
    if (!canvas.isActiveAndEnabled()) return;
    Visit(canvas.gameObject(), State{}, true, out);
}

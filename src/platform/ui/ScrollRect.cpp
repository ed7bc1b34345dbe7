/*
 * Scrolls a content rectangle vertically by changing its anchored position. Drag events place the
 * content relative to where the drag began, while LateUpdate measures the drag's speed and, once
 * the drag ends, uses that speed for coasting or the spring back. Both work from ViewBounds and
 * ContentBounds, which give vertical extents in the viewport's space, and from Offset, which turns
 * them into a correction. Moves made here go through SetContentPosition, so listeners hear of each
 * real change.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "platform/engine/CloneMap.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabNode.h"
#include "platform/engine/Resolver.h"
#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace {

// The result grows with the overstretch but stays below viewSize, and it keeps the sign of the
// input. With a view of 100, a stretch of 100 gives (1 - 1 / 1.55) * 100, about 35.5. An empty
// view gives 0 and avoids the division.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring toward target over about smoothTime seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps omega finite when the smoothing time is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float output = target + (change + temp) * e;
    // A step that reaches or passes the target ends exactly on it with zero velocity, so the
    // spring does not swing to the other side. The division needs a dt above zero, which
    // LateUpdate ensures.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = (output - target) / dt;
    }
    return output;
}

} // namespace

void ScrollRect::SetContent(RectTransform* content) { content_ = content; }

void ScrollRect::SetViewport(RectTransform* viewport) { viewport_ = viewport; }

// Without a live viewport handle the scroll view's own rectangle serves, so the result is null
// only when the object has no RectTransform either.
RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.get()) return v;
    return gameObject().GetComponent<RectTransform>();
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    RectTransform* view = viewport();
    if (!view) return {};
    const auto r = view->rect();
    return {r.min.y, r.max().y};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    RectTransform* view = viewport();
    RectTransform* c = content_.get();
    if (!view || !c) return {};
    // Both corners are taken through world space into the viewport's space, so the content's scale
    // counts. The later min and max keep the bounds ordered if the transform flips the corners.
    const glm::mat4 m = view->transform().worldToLocalMatrix() * c->transform().localToWorldMatrix();
    const auto r = c->rect();
    const float y0 = (m * glm::vec4(r.min, 0.0f, 1.0f)).y;
    const float y1 = (m * glm::vec4(r.max(), 0.0f, 1.0f)).y;
    Bounds b{std::min(y0, y1), std::max(y0, y1)};
    // Content shorter than the viewport is treated as filling it, held by the content's pivot.
    const Bounds v = ViewBounds();
    // A content 100 high in a view 300 high misses 200. With a pivot y of 1 all of it is added
    // below, and with 0.5 each side gets 100.
    const float missing = (v.max - v.min) - (b.max - b.min);
    if (missing > 0.0f) {
        b.min -= missing * c->pivot().y;
        b.max += missing * (1.0f - c->pivot().y);
    }
    return b;
}

// The top edge is tested first. For a view of 0 to 100 and content of -200 to 100, a delta of -30
// leaves the top at 70 and returns 30, while a delta of 250 lifts the bottom to 50 and returns
// -50.
float ScrollRect::Offset(float delta) const {
    const Bounds v = ViewBounds();
    const Bounds c = ContentBounds();
    const float min = c.min + delta;
    const float max = c.max + delta;
    if (max < v.max) return v.max - max;
    if (min > v.min) return v.min - min;
    return 0.0f;
}

float ScrollRect::LocalY(glm::vec2 screen) const {
    RectTransform* view = viewport();
    if (!view) return 0.0f;
    // Screen to canvas, then into the viewport's space through its canvas-space matrix.
    const glm::vec2 canvas = Canvas::ScreenToCanvas(screen);
    const glm::mat4 m = Canvas::CanvasMatrixOf(view->transform());
    return (glm::inverse(m) * glm::vec4(canvas, 0.0f, 1.0f)).y;
}

// With a view of 0 to 100 and content of -150 to 150, the range is 200 and the position 150 / 200
// = 0.75. When nothing can scroll the range is not positive, and the result is 1 or 0 without a
// division.
float ScrollRect::verticalNormalizedPosition() const {
    const Bounds v = ViewBounds();
    const Bounds c = ContentBounds();
    const float range = (c.max - c.min) - (v.max - v.min);
    if (range <= 0.0f) return v.min > c.min ? 1.0f : 0.0f;
    return (v.min - c.min) / range;
}

// Inverts verticalNormalizedPosition: the wanted bottom edge lies value * range below the view's,
// and the anchored position shifts by the difference. The value is not clamped. Clearing the
// velocity keeps earlier coasting from carrying the content on.
void ScrollRect::SetVerticalNormalizedPosition(float value) {
    RectTransform* c = content_.get();
    if (!c) return;
    const Bounds v = ViewBounds();
    const Bounds b = ContentBounds();
    const float range = (b.max - b.min) - (v.max - v.min);
    const float wantedMin = v.min - value * range;
    glm::vec2 p = c->anchoredPosition();
    p.y += wantedMin - b.min;
    SetContentPosition(p);
    velocity_ = glm::vec2(0.0f);
}

void ScrollRect::SetContentPosition(glm::vec2 position) {
    RectTransform* c = content_.get();
    if (!c) return;
    position.x = c->anchoredPosition().x;  // vertical only
    // An unchanged position ends here, so listeners are not called for a content at rest.
    if (position == c->anchoredPosition()) return;
    c->SetAnchoredPosition(position);
    onValueChanged.Invoke(glm::vec2(0.0f, verticalNormalizedPosition()));
}

void ScrollRect::OnBeginDrag(const PointerEvent& e) {
    if (!content_) return;
    velocity_ = glm::vec2(0.0f);
    dragging_ = true;
    // The pointer and content starts are stored together, so that OnDrag works from the total
    // pointer travel and not from a sum of small steps.
    pointerStart_ = LocalY(e.position);
    contentStart_ = content_->anchoredPosition();
}

void ScrollRect::OnDrag(const PointerEvent& e) {
    RectTransform* c = content_.get();
    if (!dragging_ || !c) return;
    glm::vec2 position = contentStart_;
    position.y += LocalY(e.position) - pointerStart_;
    // Offset expects a move from the present position, not from the drag's start. Adding its
    // result puts the content at the edge, and the elastic branch then gives back a damped part:
    // 100 too far in a view of 100 shows as about 35.5.
    const float offset = Offset(position.y - c->anchoredPosition().y);
    position.y += offset;
    if (elastic && offset != 0.0f) {
        const Bounds v = ViewBounds();
        position.y -= RubberDelta(offset, v.max - v.min);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEvent& e) {
    (void)e;
    // The velocity is left alone here, because LateUpdate uses it to coast.
    dragging_ = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content_.get();
    if (!c) return;
    const float dt = Time::unscaledDeltaTime();
    // The spring and the speed measurement below both divide by dt.
    if (dt <= 0.0f) return;
    const float offset = Offset(0.0f);
    glm::vec2 position = c->anchoredPosition();
    if (!dragging_ && (offset != 0.0f || velocity_.y != 0.0f)) {
        if (elastic && offset != 0.0f) {
            // The target is the nearest position without overscroll, and the spring updates
            // velocity_.y by reference.
            position.y = SmoothDamp(position.y, position.y + offset, velocity_.y, elasticity, dt);
            if (std::abs(velocity_.y) < 1.0f) velocity_.y = 0.0f;
        } else if (inertia) {
            // Raising the rate to dt makes the slowdown independent of the frame rate: at 0.135,
            // two steps of half a second each keep about 0.367, which together is 0.135 again.
            // Speeds under 1 are cut to zero so that the coasting ends.
            velocity_.y *= std::pow(decelerationRate, dt);
            if (std::abs(velocity_.y) < 1.0f) velocity_.y = 0.0f;
            position.y += velocity_.y * dt;
        } else {
            velocity_.y = 0.0f;
        }
        if (!elastic) position.y += Offset(position.y - c->anchoredPosition().y);
        SetContentPosition(position);
    }
    if (dragging_ && inertia && hasPrevious_) {
        const float fresh = (c->anchoredPosition().y - previous_.y) / dt;
        // The measured speed is blended in to smooth uneven pointer input. At a dt of 0.02 a fifth
        // of the difference is taken, and from 0.1 upwards the fresh value replaces the old one.
        velocity_.y = velocity_.y + (fresh - velocity_.y) * std::min(1.0f, dt * 10.0f);
    }
    // Stored after any movement above, so the next frame measures only what happened since.
    previous_ = c->anchoredPosition();
    hasPrevious_ = true;
}

void ScrollRect::Load(const PrefabNode& node, Resolver& resolver) {
    RectTransform::Of(gameObject());
    if (node.Has("content")) content_ = resolver.Get<RectTransform>(node, "content");
    if (node.Has("viewport")) viewport_ = resolver.Get<RectTransform>(node, "viewport");
    inertia = node.GetBool("inertia", inertia);
    decelerationRate = node.GetFloat("decelerationRate", decelerationRate);
    elasticity = node.GetFloat("elasticity", elasticity);
    elastic = node.GetBool("elastic", elastic);
}

void ScrollRect::OnCloned(const CloneMap& map) {
    // Both handles pass through the clone map, so that a cloned scroll view can refer to the
    // cloned rectangles.
    content_ = map.Remap(content_);
    viewport_ = map.Remap(viewport_);
}

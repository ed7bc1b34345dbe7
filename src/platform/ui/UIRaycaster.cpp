/*
 * Turns a screen point into canvas space and tests it against the graphics of the root canvases,
 * last drawn first, so the first hit is the topmost. Locate works the other way: it projects an
 * object's centre to the screen and asks Raycast what a press there would reach. Raycast itself
 * runs no layout pass, while Locate runs one first.
 */
#include "platform/ui/UIRaycaster.h"

#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasWalker.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace {

bool Hits(const UIGraphicEntry& e, glm::vec2 canvasPoint) {
    if (!e.raycasts || !e.graphic->raycastTarget()) return false;
    if (e.clipped && (canvasPoint.x < e.clip.x || canvasPoint.y < e.clip.y || canvasPoint.x > e.clip.z ||
                      canvasPoint.y > e.clip.w)) {
        return false;
    }
    // The point is taken back into the graphic's own space, so rotation and scale need no special
    // case. A graphic scaled to zero has no inverse and can't be hit.
    const float det = glm::determinant(e.toCanvas);
    if (det == 0.0f) return false;
    const glm::vec4 local = glm::inverse(e.toCanvas) * glm::vec4(canvasPoint, 0.0f, 1.0f);
    return e.graphic->rectTransform().rect().Contains(glm::vec2(local));
}

} // namespace

GameObject* UIRaycaster::Raycast(const Engine& engine, glm::vec2 screen) {
    const glm::vec2 point = Canvas::ScreenToCanvas(screen);
    const auto canvases = Canvas::RootCanvases(engine);
    std::vector<UIGraphicEntry> entries;
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        entries.clear();
        CanvasWalker::Collect(**it, entries);
        for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
            if (Hits(*e, point)) return &e->graphic->gameObject();
        }
    }
    return nullptr;
}

std::optional<glm::vec2> UIRaycaster::Locate(const Engine& engine, GameObject& object, bool logMiss) {
    // The rectangle and matrices read below must be current, or the centre would come from an
    // older layout.
    Canvas::UpdateLayout(engine);
    auto* rt = object.GetComponent<RectTransform>();
    if (!rt) {
        Debug::LogWarning("UI: " + object.name() + " has no rectangle to press");
        return std::nullopt;
    }
    const Canvas* canvas = nullptr;
    // Climbs until a root canvas is found; a nested canvas on the way doesn't count.
    for (const Transform* t = &object.transform(); t && !canvas; t = t->parent()) {
        if (auto* c = t->gameObject().GetComponent<Canvas>(); c && c->isRootCanvas()) canvas = c;
    }
    if (!canvas) {
        Debug::LogWarning("UI: " + object.name() + " is not on a canvas");
        return std::nullopt;
    }
    const glm::mat4 m = Canvas::CanvasMatrixOf(object.transform());
    const glm::vec2 centre(m * glm::vec4(rt->rect().center(), 0.0f, 1.0f));
    const glm::vec2 screen = Canvas::CanvasToScreen(centre);
    GameObject* hit = Raycast(engine, screen);
    // A hit on a descendant counts too, such as the label of a button.
    if (hit && (hit == &object || hit->transform().IsChildOf(object.transform()))) return screen;
    if (!logMiss) return std::nullopt;
    Debug::LogWarning("UI: " + object.transform().path() + " is not the topmost target at its centre (" +
                      (hit ? hit->transform().path() : std::string("nothing")) + " is)");
    return std::nullopt;
}

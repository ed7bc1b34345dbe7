/*
 * Finds the root canvases, fits them to the screen, lays out their trees and converts between
 * pixels, canvas units and object space. UpdateLayout does the layout for the whole scene and
 * LateUpdate for one root, both fitting the canvas before walking down from it. The pixel
 * conversions share ScaleFactor, so the screen's height alone sets the scale and its width only
 * changes how much room there is.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabNode.h"
#include "platform/engine/Screen.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace {

// The walk stops at the first enabled canvas on a path, so canvases nested below it are not
// listed. Below a disabled canvas it goes on searching.
void CollectRoots(GameObject& object, std::vector<Canvas*>& out) {
    if (!object.activeSelf() || object.isDestroying()) return;
    if (auto* canvas = object.GetComponent<Canvas>(); canvas && canvas->enabled()) {
        out.push_back(canvas);
        return;
    }
    const Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i) CollectRoots(t.GetChild(i).gameObject(), out);
}

// Works from parent to children, so what a layout group sets on its children is in place before
// they refresh and run their own groups.
void LayOut(GameObject& object) {
    if (!object.activeSelf()) return;
    if (auto* rt = object.GetComponent<RectTransform>()) rt->Refresh();
    for (auto* group : object.GetComponents<LayoutGroup>()) {
        if (group->enabled()) group->ApplyLayout();
    }
    const Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i) LayOut(t.GetChild(i).gameObject());
}

} // namespace

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        if (t->gameObject().GetComponent<Canvas>()) return false;
    }
    return true;
}

// The floor of 1 keeps the factor above zero when the screen height is 0, since ScreenToCanvas
// divides by it. A height of 960 gives 0.5 pixels per unit.
float Canvas::ScaleFactor() { return static_cast<float>(std::max(1, Screen::height())) / kReferenceHeight; }

glm::vec2 Canvas::Size() {
    const float h = static_cast<float>(std::max(1, Screen::height()));
    // A 1200 x 1600 screen gives 1920 * 1200 / 1600 = 1440 units of width.
    return {kReferenceHeight * static_cast<float>(Screen::width()) / h, kReferenceHeight};
}

glm::vec2 Canvas::ScreenToCanvas(glm::vec2 screen) {
    const glm::vec2 half(static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f);
    // On a 540 x 960 screen, pixel (270, 960) is (0, 480) from the centre and becomes (0, 960),
    // the middle of the top edge.
    return (screen - half) / ScaleFactor();
}

glm::vec2 Canvas::CanvasToScreen(glm::vec2 canvas) {
    const glm::vec2 half(static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f);
    return half + canvas * ScaleFactor();
}

glm::mat4 Canvas::CanvasMatrixOf(const Transform& object) {
    std::vector<const Transform*> chain;
    for (const Transform* t = &object; t; t = t->parent()) {
        // The root canvas's own matrix is left out, because its local space is the canvas space. A
        // nested canvas is an ordinary link in the chain.
        if (auto* c = t->gameObject().GetComponent<Canvas>(); c && c->isRootCanvas()) break;
        chain.push_back(t);
    }
    glm::mat4 m(1.0f);
    // The chain was gathered from the object upwards, so it is multiplied in reverse: the topmost
    // matrix stands on the left and the object's own acts on a point first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) m = m * (*it)->localMatrix();
    return m;
}

glm::vec2 Canvas::ScreenPointOf(const Transform& object) {
    return CanvasToScreen(glm::vec2(CanvasMatrixOf(object) * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f)));
}

std::vector<Canvas*> Canvas::RootCanvases(const Engine& engine) {
    // The walk over the whole scene is done again only when the tree changed; the sort (on an
    // order that may change any time) is done each time, over the few canvases.
    Engine::KeptComponents& kept = engine.kept("root canvases");
    if (kept.version != engine.treeVersion()) {
        std::vector<Canvas*> found;
        for (const auto& root : engine.roots()) CollectRoots(*root, found);
        kept.list.assign(found.begin(), found.end());
        kept.version = engine.treeVersion();
    }
    std::vector<Canvas*> out;
    for (const auto& canvas : kept.list) {
        // An entry kept from an earlier walk may be empty by now, so it is tested before the cast.
        if (canvas) out.push_back(static_cast<Canvas*>(canvas.get()));
    }
    // The sort is stable, so canvases of equal order stay in the scene order of the walk.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder_ < b->sortOrder_; });
    return out;
}

void Canvas::FitToScreen() {
    RectTransform& rt = RectTransform::Of(gameObject());
    rt.SetAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
    rt.SetPivot(glm::vec2(0.5f));
    rt.SetSizeDelta(Size());
}

void Canvas::UpdateLayout(const Engine& engine) {
    for (Canvas* canvas : RootCanvases(engine)) {
        canvas->FitToScreen();
        LayOut(canvas->gameObject());
    }
}

void Canvas::LateUpdate() {
    // A nested canvas is reached by its root's walk, so it does no layout of its own here.
    if (!isRootCanvas()) return;
    FitToScreen();
    LayOut(gameObject());
}

void Canvas::Awake() {
    FitToScreen();
    // The first canvas to wake brings the pointer input with it, so scenes need not set it up.
    EventSystem::Ensure();
}

void Canvas::Load(const PrefabNode& node, Resolver& resolver) {
    (void)resolver;
    sortOrder_ = node.GetInt("sortOrder", sortOrder_);
}

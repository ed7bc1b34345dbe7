#pragma once
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "platform/engine/Component.h"

class Engine;

// The root of an interface tree drawn over the 3D scene: a rectangle of the 1080 x 1920 reference
// matched on height (1920 units high, as wide as the screen's ratio makes it), origin at the
// centre, y up. Canvases draw in rising sort order (ties in scene order), each in tree order; the
// persistent canvas's children are its layers (scene windows, loading screens, popups, header,
// effects, overlay). A Canvas below another one is only a branch of it.
class Canvas : public Component {
public:
    static constexpr float kReferenceWidth = 1080.0f;
    static constexpr float kReferenceHeight = 1920.0f;

    int sortOrder() const { return sortOrder_; }
    void SetSortOrder(int order) { sortOrder_ = order; }
    // Not below another canvas.
    bool isRootCanvas() const;

    // Screen pixels per canvas unit, and the canvas size, for the present screen.
    static float ScaleFactor();
    static glm::vec2 Size();
    // Screen pixels (origin bottom left) to canvas units (origin at the centre) and back.
    static glm::vec2 ScreenToCanvas(glm::vec2 screen);
    static glm::vec2 CanvasToScreen(glm::vec2 canvas);

    // Where an interface object's pivot is on the screen, in pixels (the canvas camera's
    // world-to-screen for the screens' fly-ins); the object must be under a root canvas.
    static glm::vec2 ScreenPointOf(const Transform& object);
    // The object's matrix into the canvas space of its root canvas.
    static glm::mat4 CanvasMatrixOf(const Transform& object);

    // The active root canvases in drawing order.
    static std::vector<Canvas*> RootCanvases(const Engine& engine);
    // Sizes every root canvas to the screen, runs the layout groups and keeps each rectangle's
    // anchored position, top-down. Input and drawing call it first, so they see this frame's layout.
    static void UpdateLayout(const Engine& engine);

    void Awake() override;
    // A root canvas lays itself out at the end of each frame's logic, so code reading rectangles
    // next frame sees this frame's changes.
    void LateUpdate() override;
    // "sortOrder".
    void Load(const PrefabNode& node, Resolver& resolver) override;

private:
    void FitToScreen();
    int sortOrder_ = 0;
};

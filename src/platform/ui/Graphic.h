#pragma once
#include <memory>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/ui/UIQuad.h"

class RectTransform;
class Texture;

// The base of everything the interface draws (images, raw images, texts): a colour with alpha, a
// raycast-target flag (whether the pointer can land on it), and the quads it fills its rectangle
// with. Controls tint it (a pressed button); canvas groups above it multiply its alpha. The
// interface renderer and the raycaster walk the canvases and call these.
class Graphic : public Component {
public:
    glm::vec4 color() const { return color_; }
    void SetColor(glm::vec4 color) { color_ = color; }
    float alpha() const { return color_.a; }
    // The colour kept, only its alpha changed.
    void SetAlpha(float alpha) { color_.a = alpha; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }
    // A multiplier a control applies on top of the colour (pressed or disabled state).
    glm::vec4 tint() const { return tint_; }
    void SetTint(glm::vec4 tint) { tint_ = tint; }

    RectTransform& rectTransform() const;

    // The quads in the rectangle's own space; nothing when there is nothing to show.
    virtual void Populate(std::vector<UIQuad>& out) = 0;
    // The texture the quads sample; null draws them in plain colour.
    virtual std::shared_ptr<Texture> mainTexture() const = 0;

    void Awake() override;
    // "color": [r, g, b, a], "alpha", "raycastTarget".
    void Load(const PrefabNode& node, Resolver& resolver) override;

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;

private:
    glm::vec4 color_{1.0f};
    glm::vec4 tint_{1.0f};
    bool raycastTarget_ = true;
};

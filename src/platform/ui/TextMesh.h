#pragma once
#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "platform/engine/Component.h"

class Material;
class Texture;

// A text standing in the 3D world (the "+N" that rises over the ball): rendered by the shared
// TextRasterizer into a quad on the object's MeshFilter, drawn by its MeshRenderer with a
// transparent unlit material of its own, so the scene's cameras draw it like any other surface.
// One line of fontSize pixels is characterSize world units high; the quad is centred on the object
// (or, anchored low, stands on it) and faces -z (towards an unturned camera behind it). An outline
// gives the letters a rim that reads over any part of the scene. It renders again only when its text or size
// changes; colour and alpha changes only retint the material.
class TextMesh : public Component {
public:
    TextMesh() = default;
    // A copy renders afresh and gets a material of its own.
    TextMesh(const TextMesh& other);

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    int fontSize() const { return fontSize_; }
    void SetFontSize(int pixels) { fontSize_ = pixels; }
    float characterSize() const { return characterSize_; }
    void SetCharacterSize(float worldUnits) { characterSize_ = worldUnits; }
    glm::vec4 color() const { return color_; }
    void SetColor(glm::vec4 color);
    void SetAlpha(float alpha);
    bool bold() const { return bold_; }
    void SetBold(bool on) { bold_ = on; }
    // The rim in font pixels (0: none) and its colour.
    void SetOutline(int pixels, glm::vec4 color) {
        outlineWidth_ = pixels;
        outlineColor_ = color;
    }
    int outlineWidth() const { return outlineWidth_; }
    // Where the object's origin sits on the quad: its centre, or the middle of its lower edge.
    enum class Anchor { MiddleCenter, LowerCenter };
    void SetAnchor(Anchor anchor) { anchor_ = anchor; }

    // The quad's size in the object's units after the last refresh.
    float width() const { return size_[0]; }
    float height() const { return size_[1]; }

    void Awake() override;
    void LateUpdate() override;
    // Brings the quad up to date now (LateUpdate does it once a frame).
    void Refresh();
    // "text", "fontSize", "characterSize", "color", "bold", "outline": [r, g, b, a] with
    // "outlineWidth" (font pixels), "anchor": "MiddleCenter" | "LowerCenter".
    void Load(const PrefabNode& node, Resolver& resolver) override;

private:
    void EnsureParts();

    std::string text_;
    int fontSize_ = 64;
    float characterSize_ = 1.0f;
    glm::vec4 color_{1.0f};
    bool bold_ = false;
    int outlineWidth_ = 0;
    glm::vec4 outlineColor_{0.0f, 0.0f, 0.0f, 1.0f};
    Anchor anchor_ = Anchor::MiddleCenter;
    std::string shownKey_;
    float size_[2] = {0.0f, 0.0f};
    std::shared_ptr<Texture> texture_;
    std::shared_ptr<Material> material_;
};

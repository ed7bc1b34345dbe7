#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Graphic.h"

// A text drawn in its rectangle: UTF-8, a font size in canvas units, the graphic's colour, one of
// nine alignments, wrapping at the rectangle's width, and optionally best fit (the largest size
// between minSize and maxSize whose lines fit the rectangle). "No text" (never set, or cleared) is
// distinct from the empty text, as callers test for it. The rendered picture comes from the
// shared TextRasterizer and is asked for again only when something that shapes it changed.
class Text : public Graphic {
public:
    enum class Anchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

    // The text, or "" when there is none.
    const std::string& text() const;
    bool hasText() const { return text_.has_value(); }
    void SetText(std::string text) { text_ = std::move(text); }
    void ClearText() { text_.reset(); }
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size; }
    Anchor alignment() const { return alignment_; }
    void SetAlignment(Anchor anchor) { alignment_ = anchor; }
    bool bestFit() const { return bestFit_; }
    void SetBestFit(bool on, int minSize, int maxSize);
    int minSize() const { return minSize_; }
    int maxSize() const { return maxSize_; }
    // The largest size best fit may choose (the header's "largest automatic size").
    void SetMaxSize(int size) { SetBestFit(bestFit_, minSize_, size); }
    void SetMinSize(int size) { SetBestFit(bestFit_, size, maxSize_); }
    bool bold() const { return bold_; }
    void SetBold(bool on) { bold_ = on; }
    bool wrap() const { return wrap_; }
    void SetWrap(bool on) { wrap_ = on; }
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing) { lineSpacing_ = spacing; }
    // A rim around the letters, in canvas units (0: none), so that a text standing over the 3D
    // scene reads on any background. The rim keeps its own colour when the text is tinted.
    float outlineWidth() const { return outlineWidth_; }
    glm::vec4 outlineColor() const { return outlineColor_; }
    void SetOutline(float width, glm::vec4 color) {
        outlineWidth_ = width;
        outlineColor_ = color;
    }

    // The size the text is drawn at (best fit applied), from the last layout.
    int resolvedFontSize();
    // The size of the laid-out lines in canvas units.
    glm::vec2 preferredSize();

    void Populate(std::vector<UIQuad>& out) override;
    std::shared_ptr<Texture> mainTexture() const override { return texture_; }
    // "text", "size", "alignment" (an Anchor name), "bestFit": [min, max], "bold", "wrap",
    // "lineSpacing", "outline": [r, g, b, a] with "outlineWidth", and the graphic's settings.
    void Load(const PrefabNode& node, Resolver& resolver) override;

    Text() = default;
    // A copy renders afresh: the picture belongs to the original.
    Text(const Text& other);

private:
    struct Shaped {
        std::string key;
        int size = 0;
        glm::vec2 pixels{0.0f};
    };
    void Refresh(bool render);

    std::optional<std::string> text_;
    int fontSize_ = 40;
    Anchor alignment_ = Anchor::UpperLeft;
    bool bestFit_ = false;
    int minSize_ = 10;
    int maxSize_ = 40;
    bool bold_ = false;
    bool wrap_ = true;
    float lineSpacing_ = 1.0f;
    float outlineWidth_ = 0.0f;
    glm::vec4 outlineColor_{0.0f, 0.0f, 0.0f, 1.0f};
    Shaped shaped_;
    std::shared_ptr<Texture> texture_;
};

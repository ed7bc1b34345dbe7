/*
 * Draws a text as one textured quad inside its rectangle. Refresh does the work: it joins the
 * settings that shape the picture into a key, lays the text out through the shared TextRasterizer
 * when that key changes, and asks for the texture only when drawing. Populate renders and places
 * the quad, while resolvedFontSize and preferredSize need the layout alone. Sizes are kept in
 * canvas units and become pixels through Canvas::ScaleFactor, so a change of scale also changes
 * the key.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/PrefabNode.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextRasterizer.h"

namespace {

// In the order of Text::Anchor, because Load casts the index found here to the enum: index 4 is
// MiddleCenter in both.
const char* const kAnchorNames[] = {"UpperLeft",  "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                    "MiddleRight", "LowerLeft",  "LowerCenter", "LowerRight"};

// The rim in texture pixels, its colour in bytes.
TextRasterizer::Outline OutlineIn(float width, glm::vec4 color, float scale) {
    TextRasterizer::Outline outline;
    if (width <= 0.0f) return outline;
    // A rim that was asked for never rounds away: width 0.3 at scale 1 rounds to 0 and is raised
    // to 1 pixel.
    outline.width = std::max(1, static_cast<int>(std::lround(width * scale)));
    for (int c = 0; c < 4; ++c) outline.color[c] = static_cast<std::uint8_t>(std::lround(std::clamp(color[c], 0.0f, 1.0f) * 255.0f));
    return outline;
}

// Anchors come in rows of three, so the remainder is the column: MiddleRight is 5, and 5 % 3 = 2
// gives Right.
TextRasterizer::Align Horizontal(Text::Anchor a) {
    const int column = static_cast<int>(a) % 3;
    return column == 0 ? TextRasterizer::Align::Left : column == 1 ? TextRasterizer::Align::Center : TextRasterizer::Align::Right;
}

} // namespace

// The shaped_ and texture_ members are left at their defaults. The empty key matches no real key,
// so the first Refresh of the copy lays out again.
Text::Text(const Text& other)
    : Graphic(other), text_(other.text_), fontSize_(other.fontSize_), alignment_(other.alignment_),
      bestFit_(other.bestFit_), minSize_(other.minSize_), maxSize_(other.maxSize_), bold_(other.bold_),
      wrap_(other.wrap_), lineSpacing_(other.lineSpacing_), outlineWidth_(other.outlineWidth_),
      outlineColor_(other.outlineColor_) {}

const std::string& Text::text() const {
    // Static, so that the returned reference stays valid after the call.
    static const std::string kNone;
    return text_ ? *text_ : kNone;
}

// Keeps 1 <= minSize_ <= maxSize_, so the search in Refresh starts with a non-empty range; (20,
// 10) becomes 20 and 20.
void Text::SetBestFit(bool on, int minSize, int maxSize) {
    bestFit_ = on;
    minSize_ = std::max(1, minSize);
    maxSize_ = std::max(minSize_, maxSize);
}

// Brings the layout, and with `render` the texture, up to date. A measuring call with a new key
// drops the old texture and leaves it null until Populate asks for one.
void Text::Refresh(bool render) {
    TextRasterizer& raster = TextRasterizer::Shared();
    const float scale = Canvas::ScaleFactor();
    const glm::vec2 box = rectTransform().rect().size;
    // Zero means no wrapping to the rasterizer, so a wrapping text in an empty rectangle gets a
    // width of 1 instead.
    const int wrapWidth = wrap_ ? std::max(1, static_cast<int>(std::floor(box.x * scale))) : 0;
    const std::string& s = text();
    const TextRasterizer::Outline outline = OutlineIn(outlineWidth_, outlineColor_, scale);
    // A setting that changes the layout or the picture has to be part of this key, or the old
    // result stays in use. The text comes last, so its characters cannot be taken for one of the
    // fields.
    std::string key = raster.language() + '\x1f' + std::to_string(scale) + '/' + std::to_string(fontSize_) + '/' + std::to_string(minSize_) + '/' +
                      std::to_string(maxSize_) + (bestFit_ ? "f" : "-") + (bold_ ? "b" : "r") + std::to_string(wrapWidth) +
                      '/' + std::to_string(static_cast<int>(box.y * scale)) + '/' + std::to_string(lineSpacing_) + '/' +
                      std::to_string(static_cast<int>(alignment_)) + '/' + std::to_string(outline.width) + '/' +
                      std::to_string(outline.color[0] | outline.color[1] << 8 | outline.color[2] << 16 | outline.color[3] << 24) +
                      '\x1f' + s;
    if (key != shaped_.key) {
        int size = fontSize_;
        if (bestFit_ && !s.empty()) {
            // The largest size whose lines fit, searched by halves: taller text never fits better.
            int lo = minSize_, hi = maxSize_;
            // Stays the answer when not even the smallest size fits. With 10 to 40 the first try
            // is 25; if it fits, the next is 33, otherwise 17.
            size = minSize_;
            while (lo <= hi) {
                const int mid = (lo + hi) / 2;
                const auto layout = raster.LayOut(s, std::max(1, static_cast<int>(std::lround(mid * scale))), bold_, wrapWidth, lineSpacing_);
                // Compared in pixels, with half a pixel of tolerance for the rounding of sizes.
                const bool fits = layout.height <= box.y * scale + 0.5f && layout.width <= box.x * scale + 0.5f;
                if (fits) {
                    size = mid;
                    lo = mid + 1;
                } else {
                    hi = mid - 1;
                }
            }
        }
        // The size is kept in canvas units, but the measured extent in pixels, which preferredSize
        // divides by the scale.
        shaped_.key = key;
        shaped_.size = size;
        texture_.reset();
        const auto layout = raster.LayOut(s, std::max(1, static_cast<int>(std::lround(size * scale))), bold_, wrapWidth, lineSpacing_);
        shaped_.pixels = {static_cast<float>(layout.width), static_cast<float>(layout.height)};
    }
    if (render && !texture_ && !s.empty()) {
        texture_ = raster.Render(s, std::max(1, static_cast<int>(std::lround(shaped_.size * scale))), bold_, wrapWidth,
                                 Horizontal(alignment_), lineSpacing_, outline);
    }
}

int Text::resolvedFontSize() {
    Refresh(false);
    return shaped_.size;
}

glm::vec2 Text::preferredSize() {
    Refresh(false);
    return shaped_.pixels / Canvas::ScaleFactor();
}

void Text::Populate(std::vector<UIQuad>& out) {
    Refresh(true);
    if (!texture_) return;
    const float scale = Canvas::ScaleFactor();
    // The letters are placed by the alignment; an outline's rim stands round them.
    const float rim = static_cast<float>(OutlineIn(outlineWidth_, outlineColor_, scale).width) / scale;
    // The picture includes the rim on both sides, the placed size does not: 108 pixels at scale 2
    // with a rim of 4 pixels give 54 - 2 * 2 = 50 units.
    const glm::vec2 size(static_cast<float>(texture_->Width()) / scale - 2.0f * rim,
                         static_cast<float>(texture_->Height()) / scale - 2.0f * rim);
    const RectTransform::Rect r = rectTransform().rect();
    const int a = static_cast<int>(alignment_);
    const int column = a % 3;
    const int row = a / 3;
    glm::vec2 min;
    min.x = column == 0 ? r.min.x : column == 1 ? r.center().x - size.x * 0.5f : r.max().x - size.x;
    // The y axis points up, so the upper row is aligned to the rectangle's maximum.
    min.y = row == 0 ? r.max().y - size.y : row == 1 ? r.center().y - size.y * 0.5f : r.min.y;
    // Whole pixels keep the glyphs sharp.
    min = glm::round(min * scale) / scale - glm::vec2(rim);
    out.push_back({min, min + size + glm::vec2(2.0f * rim), {0.0f, 0.0f}, {1.0f, 1.0f}});
}

void Text::Load(const PrefabNode& node, Resolver& resolver) {
    Graphic::Load(node, resolver);
    // Without the key the text is left as it was, which keeps "no text" apart from an empty text.
    if (node.Has("text")) text_ = node.GetString("text");
    fontSize_ = node.GetInt("size", fontSize_);
    const std::string anchor = node.GetString("alignment");
    // A name that is not in the table leaves the alignment unchanged.
    for (int i = 0; i < 9; ++i) {
        if (anchor == kAnchorNames[i]) alignment_ = static_cast<Anchor>(i);
    }
    const auto fit = node.GetFloats("bestFit");
    if (fit.size() == 2) SetBestFit(true, static_cast<int>(fit[0]), static_cast<int>(fit[1]));
    bold_ = node.GetBool("bold", bold_);
    wrap_ = node.GetBool("wrap", wrap_);
    lineSpacing_ = node.GetFloat("lineSpacing", lineSpacing_);
    outlineColor_ = node.GetVec4("outline", outlineColor_);
    // An outline colour given without a width turns the rim on at 4 units; without either key the
    // width stays.
    outlineWidth_ = node.GetFloat("outlineWidth", node.Has("outline") ? 4.0f : outlineWidth_);
}

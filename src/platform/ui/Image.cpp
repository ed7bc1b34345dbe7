/*
 * Turns a sprite and a rectangle into quads for drawing. Populate takes the rectangle's present
 * size and emits up to nine quads for a sliced sprite, at most one for a filled image, and
 * otherwise a single stretched one. Texture coordinates are worked out in sprite pixels and
 * converted at the end, so every kind shares the same mapping.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/engine/PrefabNode.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteAtlas.h"

void Image::SetSprite(const std::string& path) { sprite_ = path.empty() ? nullptr : SpriteAtlas::Get(path); }

void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

void Image::SetNativeSize() {
    if (!sprite_) return;
    RectTransform& rt = rectTransform();
    rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, sprite_->size().x);
    rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, sprite_->size().y);
}

std::shared_ptr<Texture> Image::mainTexture() const { return sprite_ ? sprite_->texture : nullptr; }

void Image::Populate(std::vector<UIQuad>& out) {
    const RectTransform::Rect r = rectTransform().rect();
    if (r.size.x <= 0.0f || r.size.y <= 0.0f) return;
    const glm::vec2 spriteSize = sprite_ ? sprite_->size() : glm::vec2(1.0f);
    // Without a sprite the size counts as 1 by 1, so the same pixel arithmetic yields coordinates
    // from 0 to 1.
    auto uv = [&](glm::vec2 pixel) { return sprite_ ? sprite_->Uv(pixel) : pixel / spriteSize; };

    // A sprite with no borders has nothing to slice and falls through to the single quad at the
    // end.
    if (type_ == Type::Sliced && sprite_ && sprite_->border != glm::vec4(0.0f)) {
        // Borders keep their pixel size unless the rectangle is too small for both of them.
        glm::vec2 lo(sprite_->border.x, sprite_->border.y);
        glm::vec2 hi(sprite_->border.z, sprite_->border.w);
        for (int i = 0; i < 2; ++i) {
            const float sum = lo[i] + hi[i];
            if (sum > r.size[i] && sum > 0.0f) {
                // Both borders shrink by one factor so they just meet: 20 + 20 in a width of 30
                // gives 0.75, or 15 each. The texture cuts below keep the full borders, so the
                // edge art is squeezed, not cropped.
                const float k = r.size[i] / sum;
                lo[i] *= k;
                hi[i] *= k;
            }
        }
        const float xs[4] = {r.min.x, r.min.x + lo.x, r.max().x - hi.x, r.max().x};
        const float ys[4] = {r.min.y, r.min.y + lo.y, r.max().y - hi.y, r.max().y};
        const float us[4] = {0.0f, sprite_->border.x, spriteSize.x - sprite_->border.z, spriteSize.x};
        const float vs[4] = {0.0f, sprite_->border.y, spriteSize.y - sprite_->border.w, spriteSize.y};
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 3; ++x) {
                // Drops cells without area, such as the middle column when the borders meet.
                if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) continue;
                out.push_back({{xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, uv({us[x], vs[y]}), uv({us[x + 1], vs[y + 1]})});
            }
        }
        return;
    }
    if (type_ == Type::Filled) {
        if (fillAmount_ <= 0.0f) return;
        const float w = r.size.x * fillAmount_;
        // The same fraction is cut from the sprite as from the rectangle, so the picture is
        // uncovered rather than squashed: at 0.25, a width of 200 shows 50 and samples a quarter
        // of the sprite.
        const float pw = spriteSize.x * fillAmount_;
        if (fillOrigin_ == FillOrigin::Left) {
            out.push_back({r.min, {r.min.x + w, r.max().y}, uv({0.0f, 0.0f}), uv({pw, spriteSize.y})});
        } else {
            out.push_back({{r.max().x - w, r.min.y}, r.max(), uv({spriteSize.x - pw, 0.0f}), uv(spriteSize)});
        }
        return;
    }
    out.push_back({r.min, r.max(), uv({0.0f, 0.0f}), uv(spriteSize)});
}

void Image::Load(const PrefabNode& node, Resolver& resolver) {
    Graphic::Load(node, resolver);
    if (node.Has("sprite")) SetSprite(node.GetString("sprite"));
    // The short form is applied first, so a recognised imageType overrides it; an unknown or
    // absent one changes nothing.
    if (node.GetBool("sliced", false)) type_ = Type::Sliced;
    // "type" names the component itself in a template entry, so the image's own kind has its own key.
    const std::string type = node.GetString("imageType");
    if (type == "Simple") type_ = Type::Simple;
    else if (type == "Sliced") type_ = Type::Sliced;
    else if (type == "Filled") type_ = Type::Filled;
    SetFillAmount(node.GetFloat("fillAmount", fillAmount_));
    if (node.GetString("fillOrigin") == "Right") fillOrigin_ = FillOrigin::Right;
    // Comes after the sprite is set, since SetNativeSize does nothing without one.
    if (node.GetBool("nativeSize", false)) SetNativeSize();
}

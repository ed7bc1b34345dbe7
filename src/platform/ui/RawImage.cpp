/*
 * Draws a texture as one quad over the whole rectangle, or nothing when the rectangle has no area.
 */
#include "platform/ui/RawImage.h"

#include "platform/engine/PrefabNode.h"
#include "platform/engine/Resources.h"
#include "platform/render/Texture.h"
#include "platform/ui/RectTransform.h"

void RawImage::Populate(std::vector<UIQuad>& out) {
    const RectTransform::Rect r = rectTransform().rect();
    if (r.size.x <= 0.0f || r.size.y <= 0.0f) return;
    // uvRect holds a corner and a size, so the far corner is their sum: (0.5, 0, 0.5, 1) samples
    // the right half.
    out.push_back({r.min, r.max(), {uvRect_.x, uvRect_.y}, {uvRect_.x + uvRect_.z, uvRect_.y + uvRect_.w}});
}

void RawImage::Load(const PrefabNode& node, Resolver& resolver) {
    Graphic::Load(node, resolver);
    if (node.Has("texture")) {
        const std::string file = Resources::TexturePath(node.GetString("texture"));
        // An unresolved path leaves the present texture in place.
        if (!file.empty()) texture_ = Texture::LoadFile(file);
    }
    uvRect_ = node.GetVec4("uvRect", uvRect_);
}

#pragma once
#include <memory>

#include <glm/vec4.hpp>

#include "platform/ui/Graphic.h"

// A whole texture (or the part uvRect picks: x, y, width, height in texture coordinates) drawn
// into the rectangle: pictures that are not in an atlas, such as a captured screen or a preview.
class RawImage : public Graphic {
public:
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }
    glm::vec4 uvRect() const { return uvRect_; }
    void SetUvRect(glm::vec4 rect) { uvRect_ = rect; }

    void Populate(std::vector<UIQuad>& out) override;
    std::shared_ptr<Texture> mainTexture() const override { return texture_; }
    // "texture": a packaged texture path, "uvRect", and the graphic's settings.
    void Load(const PrefabNode& node, Resolver& resolver) override;

private:
    std::shared_ptr<Texture> texture_;
    glm::vec4 uvRect_{0.0f, 0.0f, 1.0f, 1.0f};
};

#pragma once
#include <memory>
#include <string>

#include "platform/ui/Graphic.h"

struct Sprite;

// A sprite drawn into the rectangle: stretched (Simple), as nine slices whose borders keep their
// size (Sliced), or cut horizontally to a fill amount (Filled, from the left or the right). With
// no sprite it is a plain coloured rectangle. Windows, buttons, icons and bars are Images.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillOrigin { Left, Right };

    const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }
    // By atlas path ("ui/bg_popup"); a missing sprite leaves none (logged once).
    void SetSprite(const std::string& path);
    Type type() const { return type_; }
    void SetType(Type type) { type_ = type; }
    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);
    FillOrigin fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(FillOrigin origin) { fillOrigin_ = origin; }
    // The rectangle takes the sprite's size in pixels.
    void SetNativeSize();

    void Populate(std::vector<UIQuad>& out) override;
    std::shared_ptr<Texture> mainTexture() const override;
    // "sprite", "type": "Simple"|"Sliced"|"Filled", "sliced": true, "fillAmount", "fillOrigin":
    // "Left"|"Right", "nativeSize": true, and the graphic's settings.
    void Load(const PrefabNode& node, Resolver& resolver) override;

private:
    std::shared_ptr<const Sprite> sprite_;
    Type type_ = Type::Simple;
    FillOrigin fillOrigin_ = FillOrigin::Left;
    float fillAmount_ = 1.0f;
};

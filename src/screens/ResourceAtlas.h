#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

struct Sprite;

// Sprites looked up by name, kept across scene changes: the scene lists them ("listSprite", atlas
// paths such as "ui/icon_gold") with a fallback ("defaultSprite").
class ResourceAtlas : public Component {
public:
    std::shared_ptr<const Sprite> defaultSprite;
    std::vector<std::shared_ptr<const Sprite>> listSprite;

    void Awake() override;
    // The last listed sprite of that name; defaultSprite when none is.
    std::shared_ptr<const Sprite> GetSprite(const std::string& name) const;

    void Load(const PrefabNode& node, Resolver& resolver) override;
};

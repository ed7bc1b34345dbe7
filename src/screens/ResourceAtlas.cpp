/*
 * Loads the sprites that a scene lists and finds them by name.
 */
#include "screens/ResourceAtlas.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabNode.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteAtlas.h"

void ResourceAtlas::Load(const PrefabNode& node, Resolver& resolver) {
    Component::Load(node, resolver);
    if (node.Has("defaultSprite")) defaultSprite = SpriteAtlas::Get(node.GetString("defaultSprite"));
    // Loading replaces the list, and paths that yield no sprite are left out.
    listSprite.clear();
    for (const std::string& path : node.GetStrings("listSprite")) {
        if (auto sprite = SpriteAtlas::Get(path)) listSprite.push_back(std::move(sprite));
    }
}

void ResourceAtlas::Awake() {
    DontDestroyOnLoad(gameObject());
}

std::shared_ptr<const Sprite> ResourceAtlas::GetSprite(const std::string& name) const {
    // Searches from the end, so a later entry overrides an earlier one of the same name.
    for (auto it = listSprite.rbegin(); it != listSprite.rend(); ++it) {
        if (*it && (*it)->name == name) return *it;
    }
    return defaultSprite;
}

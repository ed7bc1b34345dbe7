#include "platform/render/RenderAssets.h"

#include "platform/engine/Resources.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace {
RenderAssets* current = nullptr;

std::shared_ptr<Texture> LoadTextureFile(std::string_view path) {
    const std::string file = Resources::TexturePath(path);
    if (file.empty()) return nullptr;
    auto texture = Texture::LoadFile(file);
    if (texture) texture->name = std::string(path);
    return texture;
}
} // namespace

RenderAssets::RenderAssets() : previous_(current) { current = this; }

RenderAssets::~RenderAssets() { current = previous_; }

RenderAssets* RenderAssets::Current() { return current; }

std::shared_ptr<Texture> RenderAssets::LoadTexture(std::string_view path) {
    RenderAssets* cache = current;
    if (cache) {
        auto it = cache->textures_.find(path);
        if (it != cache->textures_.end())
            if (auto texture = it->second.lock()) return texture;
    }
    auto texture = LoadTextureFile(path);
    if (cache && texture) cache->textures_[std::string(path)] = texture;
    return texture;
}

std::shared_ptr<Material> RenderAssets::LoadMaterial(std::string_view path) {
    RenderAssets* cache = current;
    if (cache) {
        auto it = cache->materials_.find(path);
        if (it != cache->materials_.end())
            if (auto material = it->second.lock()) return material;
    }
    const std::string file = Resources::MaterialPath(path);
    if (file.empty()) return nullptr;
    auto material = Material::LoadFile(file, [](const std::string& name) { return LoadTexture(name); });
    if (cache && material) cache->materials_[std::string(path)] = material;
    return material;
}

#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

class Material;
class Texture;

// Loads textures and materials by resource path ("Textures/SkyBox/3_front", "Materials/Road/Road_0")
// through the engine's Resources, and keeps each one shared while anything holds it, so a hundred pooled
// balls share one material and one texture. The app makes one beside its renderer; without one, loads
// still work, uncached. Components' Load and game code call the static helpers.
class RenderAssets {
public:
    RenderAssets();
    ~RenderAssets();
    RenderAssets(const RenderAssets&) = delete;
    RenderAssets& operator=(const RenderAssets&) = delete;

    static RenderAssets* Current();

    // Null (and a log line) when the resource is missing or unreadable.
    static std::shared_ptr<Texture> LoadTexture(std::string_view path);
    static std::shared_ptr<Material> LoadMaterial(std::string_view path);

private:
    std::map<std::string, std::weak_ptr<Texture>, std::less<>> textures_;
    std::map<std::string, std::weak_ptr<Material>, std::less<>> materials_;
    RenderAssets* previous_ = nullptr;
};

/*
 * Turns a path such as "ui/bg_popup" into a shared Sprite. Get and GetFirst both go through
 * Lookup, which asks Loaded for the atlas named before the last slash and, failing that, tries the
 * path as a picture of its own. Loaded has Parse build an atlas from a JSON index and one texture.
 * Results, misses included, stay in one cache shared by the whole program until ClearCache, so
 * lookups made before an engine is current are remembered as misses too.
 */
#include "platform/ui/SpriteAtlas.h"

#include <exception>
#include <fstream>
#include <iterator>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/Texture.h"
#include "platform/ui/Sprite.h"

namespace {

// A null value in either map is a remembered miss, not an absent key. The transparent comparators
// let a string_view be looked up without building a string.
struct Cache {
    std::map<std::string, std::shared_ptr<SpriteAtlas>, std::less<>> atlases;  // by atlas name; null: none
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> loose;    // whole textures
    std::set<std::string, std::less<>> reported;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

// Clamping keeps filtering at one edge from picking up texels of the opposite edge. Null when the
// file doesn't load.
std::shared_ptr<Texture> LoadUiTexture(const std::string& file) {
    auto texture = Texture::LoadFile(file, false);
    if (texture) {
        texture->wrap = Texture::Wrap::Clamp;
        texture->mipmaps = false;
        if (RenderAssets* assets = RenderAssets::Current()) assets->ReleaseOnceUploaded(texture);
    }
    return texture;
}

// The packaged file, or empty; a miss is reported once by the caller, not per lookup.
std::string Resolve(std::string_view path, Resources::Type type) {
    Engine* engine = Engine::Current();
    return engine ? engine->resources().Resolve(path, type) : std::string();
}

} // namespace

glm::vec2 Sprite::Uv(glm::vec2 pixel) const {
    // Without a usable texture the sprite's own size is the unit, at least 1 so an empty rectangle
    // never divides by zero.
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return pixel / glm::max(size(), glm::vec2(1.0f));
    // With rect.x 64, pixel.x 16 and a texture 256 wide, u is 80 / 256 = 0.3125.
    return {(rect.x + pixel.x) / static_cast<float>(texture->Width()), (rect.y + pixel.y) / static_cast<float>(texture->Height())};
}

// All or nothing: one missing or mistyped field throws, and the whole atlas is dropped with a
// logged error. Each sprite shares ownership of the texture, so it outlives the atlas if need be.
std::shared_ptr<SpriteAtlas> SpriteAtlas::Parse(std::string_view indexJson, std::shared_ptr<Texture> texture,
                                                const std::string& name) {
    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->name_ = name;
    atlas->texture_ = std::move(texture);
    try {
        const auto json = nlohmann::json::parse(indexJson);
        for (const auto& [key, entry] : json.at("sprites").items()) {
            auto sprite = std::make_shared<Sprite>();
            sprite->name = key;
            sprite->texture = atlas->texture_;
            const auto& r = entry.at("rect");
            sprite->rect = {r.at(0).get<float>(), r.at(1).get<float>(), r.at(2).get<float>(), r.at(3).get<float>()};
            // Optional; left at zero, the sprite has no borders. The check must come first, as
            // operator[] on const JSON requires the key to exist.
            if (entry.contains("border")) {
                const auto& b = entry["border"];
                sprite->border = {b.at(0).get<float>(), b.at(1).get<float>(), b.at(2).get<float>(), b.at(3).get<float>()};
            }
            atlas->sprites_[key] = std::move(sprite);
        }
    } catch (const std::exception& e) {
        Debug::LogError("Sprite atlas " + name + " is damaged: " + e.what());
        return nullptr;
    }
    return atlas;
}

std::shared_ptr<const Sprite> SpriteAtlas::Find(std::string_view sprite) const {
    auto it = sprites_.find(sprite);
    return it == sprites_.end() ? nullptr : it->second;
}

std::shared_ptr<const Sprite> SpriteAtlas::Get(std::string_view path) {
    auto sprite = Lookup(path);
    if (!sprite) ReportMissing(path);
    return sprite;
}

// The first sheet that has the name wins. Only the last path tried is reported: "coin" missing
// from "ui" and "shop" warns about "shop/coin" alone.
std::shared_ptr<const Sprite> SpriteAtlas::GetFirst(std::initializer_list<std::string_view> sheets, std::string_view name) {
    std::string path;
    for (std::string_view sheet : sheets) {
        path.assign(sheet).append("/").append(name);
        if (auto sprite = Lookup(path)) return sprite;
    }
    ReportMissing(path);
    return nullptr;
}

void SpriteAtlas::ReportMissing(std::string_view path) {
    // insert tells whether the path was new, so repeated lookups warn once.
    if (TheCache().reported.insert(std::string(path)).second) Debug::LogWarning("No sprite " + std::string(path));
}

// The reference points into a map whose nodes don't move, so loading more atlases keeps it valid;
// ClearCache ends it.
const std::shared_ptr<SpriteAtlas>& SpriteAtlas::Loaded(std::string_view atlasName) {
    Cache& cache = TheCache();
    auto it = cache.atlases.find(atlasName);
    if (it == cache.atlases.end()) {
        std::shared_ptr<SpriteAtlas> atlas;
        const std::string resource = "Sprites/" + std::string(atlasName);
        const std::string indexFile = Resolve(resource, Resources::Type::Text);
        const std::string png = Resolve(resource, Resources::Type::Texture);
        if (!indexFile.empty() && !png.empty()) {
            std::ifstream in(indexFile, std::ios::binary);
            const std::string index((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            atlas = Parse(index, LoadUiTexture(png), std::string(atlasName));
        }
        // Stored even when null, so an absent or damaged atlas is not read and logged again on the
        // next lookup.
        it = cache.atlases.emplace(std::string(atlasName), atlas).first;
    }
    return it->second;
}

void SpriteAtlas::Preload(std::string_view atlasName) { Loaded(atlasName); }

std::shared_ptr<const Sprite> SpriteAtlas::Lookup(std::string_view path) {
    Cache& cache = TheCache();
    // The last slash splits, so atlas names may hold slashes: "ui/icons/star" is "star" in
    // "ui/icons".
    const auto slash = path.rfind('/');
    if (slash != std::string_view::npos) {
        if (const std::shared_ptr<SpriteAtlas>& atlas = Loaded(path.substr(0, slash))) {
            if (auto sprite = atlas->Find(path.substr(slash + 1))) return sprite;
        }
    }
    auto loose = cache.loose.find(path);
    if (loose != cache.loose.end()) return loose->second;
    std::shared_ptr<Sprite> whole;
    const std::string png = Resolve(path, Resources::Type::Texture);
    if (!png.empty()) {
        if (auto texture = LoadUiTexture(png)) {
            whole = std::make_shared<Sprite>();
            whole->name = std::string(path);
            whole->texture = texture;
            // The rectangle covers the full texture and the border stays zero.
            whole->rect = {0.0f, 0.0f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
        }
    }
    cache.loose.emplace(std::string(path), whole);
    return whole;
}

// Sprites held elsewhere stay alive through their shared_ptr, but a later lookup loads anew and
// returns different objects. Missing paths can warn again.
void SpriteAtlas::ClearCache() {
    Cache& cache = TheCache();
    cache.atlases.clear();
    cache.loose.clear();
    cache.reported.clear();
}

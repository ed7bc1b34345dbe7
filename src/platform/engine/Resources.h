#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class Prefab;

// The packaged read-only assets, loaded by path without extension and resolved under the assets
// folder by type: texts (.json, .csv, .txt), templates ("Prefabs/Popup/NoticeMessage" ->
// Prefabs/Popup/NoticeMessage.json), textures (.png; the renderer loads them), materials (.json),
// sounds by clip name (Sounds/<name>.wav). A missing resource reads as empty and writes one log
// line. Paths never leave the assets folder. Game code calls the static helpers.
class Resources {
public:
    enum class Type { Text, Prefab, Texture, Material, Sound };

    void SetRoot(std::string root);
    const std::string& root() const { return root_; }
    // The file's full path, or empty when there is none (no log).
    std::string Resolve(std::string_view path, Type type) const;
    // Frees the cached templates nobody holds any more.
    void UnloadUnused();

    static std::optional<std::string> LoadText(std::string_view path);
    static std::shared_ptr<const Prefab> LoadPrefab(std::string_view path);
    // Full paths for the renderer and audio to load; empty and logged when missing.
    static std::string TexturePath(std::string_view path);
    static std::string MaterialPath(std::string_view path);
    static std::string SoundPath(std::string_view clipName);
    static void UnloadUnusedAssets();

private:
    std::shared_ptr<const Prefab> CachedPrefab(std::string_view path);
    std::string Found(std::string_view path, Type type) const;

    std::string root_ = "assets";
    std::map<std::string, std::shared_ptr<const Prefab>, std::less<>> prefabs_;
};

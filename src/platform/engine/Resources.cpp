/*
 * Maps resource paths to files under root_ for the current engine. The static functions look up
 * that engine's Resources and give an empty result when there is none; file lookups go through
 * Found, which logs what Resolve cannot find. Templates are parsed once and kept in prefabs_, text
 * is read again on each call, and for textures, materials and sounds only the file path is
 * returned.
 */
#include "platform/engine/Resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefab.h"

namespace fs = std::filesystem;

namespace {

Resources* Current() {
    Engine* engine = Engine::Current();
    return engine ? &engine->resources() : nullptr;
}

// The path stays inside root: no absolute paths, no "..", no empty segments that escape.
bool Inside(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    // Whole segments are compared, so "a/../b" is refused while "a..b" passes.
    for (const auto& part : fs::path(std::string(path))) {
        if (part == "..") return false;
    }
    return true;
}

std::optional<std::string> ReadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened gives nullopt; an empty file gives an empty string.
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

void Resources::SetRoot(std::string root) {
    root_ = std::move(root);
    // The keys are relative to the root, so old entries would answer for files of the former one.
    // Prefabs still held elsewhere stay alive.
    prefabs_.clear();
}

std::string Resources::Resolve(std::string_view path, Type type) const {
    if (!Inside(path)) return {};
    const fs::path base = fs::path(root_) / std::string(path);
    auto exists = [](const fs::path& p) {
        std::error_code ec;
        return fs::is_regular_file(p, ec);
    };
    auto with = [&](const char* ext) -> std::string {
        fs::path p = base;
        // += appends to the file name and keeps a dot already in it: "level.1" becomes
        // "level.1.json".
        p += ext;
        return exists(p) ? p.string() : std::string();
    };
    switch (type) {
    case Type::Text:
        // The first match wins: with table.json and table.csv both present, "table" gives the JSON
        // file.
        for (const char* ext : {".json", ".csv", ".txt"}) {
            if (auto p = with(ext); !p.empty()) return p;
        }
        // A path that already names its extension.
        return exists(base) ? base.string() : std::string();
    case Type::Prefab: return with(".json");
    case Type::Texture: return with(".png");
    case Type::Material: return with(".json");
    case Type::Sound: {
        const fs::path p = fs::path(root_) / "Sounds" / (std::string(path) + ".wav");
        return exists(p) ? p.string() : std::string();
    }
    }
    return {};
}

std::string Resources::Found(std::string_view path, Type type) const {
    std::string file = Resolve(path, type);
    // A path that Inside refuses is logged the same way, since Resolve returns an empty string for
    // both.
    if (file.empty()) Debug::LogWarning("Resource not found: " + std::string(path));
    return file;
}

std::shared_ptr<const Prefab> Resources::CachedPrefab(std::string_view path) {
    if (auto it = prefabs_.find(path); it != prefabs_.end()) return it->second;
    const std::string file = Found(path, Type::Prefab);
    if (file.empty()) return nullptr;
    auto text = ReadFile(file);
    if (!text) {
        Debug::LogError("Resource unreadable: " + file);
        return nullptr;
    }
    auto prefab = Prefab::Parse(*text, std::string(path));
    // Failures are not stored, so a later call tries the file again and logs again.
    if (prefab) prefabs_.emplace(std::string(path), prefab);
    return prefab;
}

void Resources::UnloadUnused() {
    for (auto it = prefabs_.begin(); it != prefabs_.end();) {
        // A count of 1 means only the cache holds the prefab. erase returns the following
        // iterator, so the loop does not step from an erased one.
        it = it->second.use_count() == 1 ? prefabs_.erase(it) : std::next(it);
    }
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    Resources* r = Current();
    if (!r) return std::nullopt;
    const std::string file = r->Found(path, Type::Text);
    if (file.empty()) return std::nullopt;
    auto text = ReadFile(file);
    if (!text) Debug::LogError("Resource unreadable: " + file);
    return text;
}

std::shared_ptr<const Prefab> Resources::LoadPrefab(std::string_view path) {
    Resources* r = Current();
    return r ? r->CachedPrefab(path) : nullptr;
}

std::string Resources::TexturePath(std::string_view path) {
    Resources* r = Current();
    return r ? r->Found(path, Type::Texture) : std::string();
}

std::string Resources::MaterialPath(std::string_view path) {
    Resources* r = Current();
    return r ? r->Found(path, Type::Material) : std::string();
}

std::string Resources::SoundPath(std::string_view clipName) {
    Resources* r = Current();
    return r ? r->Found(clipName, Type::Sound) : std::string();
}

void Resources::UnloadUnusedAssets() {
    if (Resources* r = Current()) r->UnloadUnused();
}

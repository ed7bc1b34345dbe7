#pragma once
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>

struct Sprite;
class Texture;

// Many sprites packed into one texture, read from a pair of packaged files written by the atlas
// tool: "Sprites/<atlas>.png" and "Sprites/<atlas>.json" ({"size": [w, h], "sprites": {"name":
// {"rect": [x, y, w, h], "border": [l, b, r, t]}}}, y from the bottom). Images name a sprite as
// "<atlas>/<sprite>" ("ui/bg_popup"). Loaded atlases are kept for the process, since the packaged
// files never change while it runs.
class SpriteAtlas {
public:
    // Reads an atlas from its index text and its texture; null (logged) when the index is damaged.
    static std::shared_ptr<SpriteAtlas> Parse(std::string_view indexJson, std::shared_ptr<Texture> texture,
                                             const std::string& name);
    // "ui/bg_popup": the sprite of a packaged atlas, or, when there is no such atlas, the whole of the
    // packaged texture at that path. Null (logged once) when neither exists.
    static std::shared_ptr<const Sprite> Get(std::string_view path);
    // The sprite `name` from the first of these atlases that has it (Get of "<sheet>/<name>" in
    // turn); one miss is logged, for the last sheet, and only when none of them has it.
    static std::shared_ptr<const Sprite> GetFirst(std::initializer_list<std::string_view> sheets, std::string_view name);
    // Whether Get would find the sprite, without logging a miss.
    static bool Has(std::string_view path) { return Lookup(path) != nullptr; }
    // Reads a packaged atlas ("home") now, so that the scene that draws it next does not.
    static void Preload(std::string_view atlasName);
    // Forgets the loaded atlases (tests that change the assets folder).
    static void ClearCache();

    std::shared_ptr<const Sprite> Find(std::string_view sprite) const;
    const std::string& name() const { return name_; }
    int spriteCount() const { return static_cast<int>(sprites_.size()); }
    const std::shared_ptr<Texture>& texture() const { return texture_; }

private:
    // The packaged atlas of that name, read the first time; null when there is none.
    static const std::shared_ptr<SpriteAtlas>& Loaded(std::string_view atlasName);
    // Get without the log line of a miss.
    static std::shared_ptr<const Sprite> Lookup(std::string_view path);
    static void ReportMissing(std::string_view path);

    std::string name_;
    std::shared_ptr<Texture> texture_;
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> sprites_;
};

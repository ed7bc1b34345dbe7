#pragma once
#include <optional>
#include <string>
#include <string_view>

// Where a song's two files live: "Songs/" + name + ".mp3" or ".bin" under the persistent data
// folder, name being the catalogue path with every ".mp3" removed. The name comes from a table
// that may have been downloaded, so the join only takes a plain file name that stays inside
// "Songs/". The song loader builds its paths here until the player data offers the same check.
class SongFiles {
public:
    // The catalogue path with every ".mp3" taken out ("a.mp3.mp3" -> "a").
    static std::string NameOf(std::string_view songPath);
    // dataFolder/Songs/<name><extension>; empty when name + extension is not one plain file name
    // (empty name, a separator, "." or "..", a control character).
    static std::optional<std::string> Join(std::string_view dataFolder, std::string_view name,
                                           std::string_view extension);
};

#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Which font files draw the interface's texts: per language the fonts to try first, then a
// fallback list that every text falls back on character by character (so a language's name in
// its own script shows in any language). Read from the packaged "Fonts" table (assets/Fonts.json:
// {"folder": "/usr/share/fonts/truetype", "fallback": [...], "languages": {"Thai": [...]}}); file
// names are relative to the folder.
class FontTable {
public:
    static std::optional<FontTable> Parse(std::string_view json);
    // The fonts of Debian's Noto and WenQuanYi packages, for when the table is missing.
    static FontTable Default();

    // Full paths, the language's own first, without repeats.
    std::vector<std::string> Chain(std::string_view language) const;

    std::string folder;
    std::vector<std::string> fallback;
    std::map<std::string, std::vector<std::string>, std::less<>> languages;
};

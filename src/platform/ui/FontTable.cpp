/*
 * Builds the ordered list of font files to try for a language. Parse reads a table from JSON and
 * returns nothing if it is damaged, while Default supplies a built-in one without per-language
 * lists. Chain joins names to the folder and puts the language's fonts ahead of the shared
 * fallback.
 */
#include "platform/ui/FontTable.h"

#include <algorithm>
#include <exception>

#include <nlohmann/json.hpp>

#include "platform/engine/Debug.h"

std::optional<FontTable> FontTable::Parse(std::string_view json) {
    try {
        const auto j = nlohmann::json::parse(json);
        FontTable table;
        table.folder = j.value("folder", std::string());
        // The one required key: at() throws when it is missing and the catch below rejects the
        // whole table.
        table.fallback = j.at("fallback").get<std::vector<std::string>>();
        if (j.contains("languages")) {
            for (const auto& [name, list] : j["languages"].items()) table.languages[name] = list.get<std::vector<std::string>>();
        }
        return table;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Font table is damaged: ") + e.what());
        return std::nullopt;
    }
}

FontTable FontTable::Default() {
    FontTable t;
    t.folder = "/usr/share/fonts/truetype";
    t.fallback = {"noto/NotoSans-Regular.ttf", "noto/NotoSansThai-Regular.ttf", "noto/NotoSansBengali-Regular.ttf",
                  "wqy/wqy-microhei.ttc"};
    return t;
}

std::vector<std::string> FontTable::Chain(std::string_view language) const {
    std::vector<std::string> chain;
    auto add = [&](const std::string& file) {
        // Absolute names skip the folder. Repeats are compared as joined paths, so a font in both
        // lists keeps its earlier place.
        const std::string path = folder.empty() || (!file.empty() && file[0] == '/') ? file : folder + "/" + file;
        if (std::find(chain.begin(), chain.end(), path) == chain.end()) chain.push_back(path);
    };
    if (auto it = languages.find(language); it != languages.end()) {
        for (const auto& f : it->second) add(f);
    }
    for (const auto& f : fallback) add(f);
    return chain;
}

#include "core/SongPath.h"

std::string SongPath::Problem(std::string_view path) {
    if (path.size() <= Extension.size() || !path.ends_with(Extension)) return "not a file name ending in .mp3";
    if (path.size() > MaxLength) return "longer than " + std::to_string(MaxLength) + " characters";
    if (path.find('/') != std::string_view::npos || path.find('\\') != std::string_view::npos) return "holds a folder";
    if (path.find("..") != std::string_view::npos) return "holds \"..\"";
    for (const char c : path) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) return "holds a control character";
        if (c == ',' || c == '|') return "holds a record separator";
    }
    return {};
}

bool SongPath::IsValid(std::string_view path) { return Problem(path).empty(); }

std::string SongPath::Stem(std::string_view path) {
    if (!IsValid(path)) return {};
    return std::string(path.substr(0, path.size() - Extension.size()));
}

std::optional<std::string> SongPath::FileIn(std::string_view folder, std::string_view path, std::string_view extension) {
    if (!IsValid(path)) return std::nullopt;
    std::string file(folder);
    if (!file.empty() && !file.ends_with('/')) file += '/';
    file += SongsFolder;
    file += '/';
    file += Stem(path);
    file += extension;
    return file;
}

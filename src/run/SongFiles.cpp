/*
 * Turns a catalogue path into a bare song name and joins that name to the "Songs" folder, refusing
 * what is not a plain file name.
 */
#include "run/SongFiles.h"

#include <filesystem>

std::string SongFiles::NameOf(std::string_view songPath) {
    constexpr std::string_view kMp3 = ".mp3";
    std::string name(songPath);
    // The search resumes where the text was cut: "a.mp3.mp3" becomes "a.mp3", then "a".
    for (std::size_t at = name.find(kMp3); at != std::string::npos; at = name.find(kMp3, at)) name.erase(at, kMp3.size());
    return name;
}

std::optional<std::string> SongFiles::Join(std::string_view dataFolder, std::string_view name,
                                           std::string_view extension) {
    if (name.empty()) return std::nullopt;
    const std::string file = std::string(name) + std::string(extension);
    if (file == "." || file == "..") return std::nullopt;
    for (const char c : file) {
        // As a signed char, a UTF-8 byte above 0x7F would be negative and look like a control
        // character.
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < 0x20 || u == 0x7F) return std::nullopt;
    }
    return (std::filesystem::path(dataFolder) / "Songs" / file).string();
}

#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The one gate a song path passes before it becomes part of a file path. A song's path comes from
// tables, downloads, JSON texts and preferences; it is a song's key everywhere and names its files
// "Songs/" + the path without ".mp3" + ".mp3" or ".bin". Only a single plain file name ending in
// ".mp3" passes, so no song can reach a file outside "Songs/". The catalogue refuses other rows
// when it reads them; the downloader, the song loader and the import build their paths here.
class SongPath {
public:
    SongPath() = delete;

    static constexpr std::size_t MaxLength = 128;
    static constexpr std::string_view Extension = ".mp3";
    static constexpr std::string_view SongsFolder = "Songs";

    // A non-empty name before ".mp3", at most MaxLength bytes in all, in UTF-8, without "/", "\",
    // "..", control characters, or the "," and "|" that separate saved records.
    static bool IsValid(std::string_view path);
    // Why a path is refused, for the log line of whoever refuses it; empty for a valid one.
    static std::string Problem(std::string_view path);

    // The path without its ".mp3"; empty when the path is not valid.
    static std::string Stem(std::string_view path);
    // folder + "/Songs/" + the path without ".mp3" + extension (".mp3" or ".bin"); nothing when the
    // path is not valid.
    static std::optional<std::string> FileIn(std::string_view folder, std::string_view path, std::string_view extension);
};

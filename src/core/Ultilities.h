#pragma once
#include <optional>
#include <string>

// File-system and id helpers of the music import's file browser and the leaderboard.
class Ultilities {
public:
    // The device's external storage root as the music player reports it; there is none on this
    // platform, so the file browser falls back to the roots its window template lists.
    static std::optional<std::string> GetAndroidExternalStoragePath();
    // Full path of the folder's parent; nothing for a root or an empty path.
    static std::optional<std::string> GetParentFolder(const std::string& folder);
    // True when the folder exists and its listing opens.
    static bool CanReadDirectory(const std::string& path);
    // The text with each "%20" read as a space (the storage roots and remembered folders of the
    // music player come URL-encoded).
    static std::string ReplaceEncodedSpaces(std::string text);

    // Leaderboard ids are song ids without ".mp3"; the overall board is "Total".
    static std::string SongToBoardId(const std::string& songId);
    static std::string BoardToSongId(const std::string& boardId);

    // Base64 of UTF-8 text, and back; a malformed input decodes to nothing.
    static std::string Base64Encode(const std::string& plainText);
    static std::optional<std::string> Base64Decode(const std::string& base64Text);
};

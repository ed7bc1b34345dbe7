/*
 * Static helpers without shared state: folder checks for browsing, conversion between song and
 * leaderboard ids, and Base64 in both directions. The folder functions use the error_code forms of
 * std::filesystem, so a file-system failure becomes an empty or false result. The id and Base64
 * functions come in pairs that undo each other, and the decoder turns down text whose length,
 * characters or padding do not fit.
 */
#include "core/Ultilities.h"

#include <array>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::optional<std::string> Ultilities::GetAndroidExternalStoragePath() { return std::nullopt; }

// A relative folder is resolved against the current directory first. Both "/music/rock" and
// "/music/rock/" give "/music".
std::optional<std::string> Ultilities::GetParentFolder(const std::string& folder) {
    if (folder.empty()) return std::nullopt;
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(folder), ec);
    if (ec) return std::nullopt;
    p = p.lexically_normal();
    // After a trailing separator the last path element is empty, so parent_path() would only strip
    // the separator and return the same folder.
    if (p.has_filename() == false && p != p.root_path()) p = p.parent_path(); // trailing separator
    if (p == p.root_path()) return std::nullopt;
    return p.parent_path().string();
}

bool Ultilities::CanReadDirectory(const std::string& path) {
    std::error_code ec;
    if (!fs::is_directory(path, ec) || ec) return false;
    // Opening the listing is the real test: a folder without read permission can still pass
    // is_directory.
    const fs::directory_iterator it(path, ec);
    return !ec;
}

std::string Ultilities::ReplaceEncodedSpaces(std::string text) {
    // The search resumes just behind the inserted space, so each match is handled once. Other
    // percent codes stay as they are.
    for (std::size_t at = text.find("%20"); at != std::string::npos; at = text.find("%20", at + 1)) text.replace(at, 3, " ");
    return text;
}

std::string Ultilities::SongToBoardId(const std::string& songId) {
    const std::string ext = ".mp3";
    // The size test comes first because a shorter id would make the unsigned subtraction wrap. The
    // match is case-sensitive.
    if (songId.size() >= ext.size() && songId.compare(songId.size() - ext.size(), ext.size(), ext) == 0)
        return songId.substr(0, songId.size() - ext.size());
    return songId;
}

std::string Ultilities::BoardToSongId(const std::string& boardId) {
    if (boardId == "Total") return boardId;
    return boardId + ".mp3";
}

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverse of kAlphabet. '=' also gives -1, which makes misplaced padding fail in the decoder.
int DecodeChar(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
} // namespace

std::string Ultilities::Base64Encode(const std::string& plainText) {
    std::string out;
    out.reserve((plainText.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // The unsigned cast keeps bytes from 0x80 up from being sign-extended into the neighbouring
    // bits.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(plainText[k]); };
    for (; i + 2 < plainText.size(); i += 3) {
        // Three bytes form 24 bits, cut into four 6-bit indexes: "Man" gives 19, 22, 5, 46, hence
        // "TWFu".
        const unsigned v = (byte(i) << 16) | (byte(i + 1) << 8) | byte(i + 2);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    const std::size_t rest = plainText.size() - i;
    if (rest == 1) {
        const unsigned v = byte(i) << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        const unsigned v = (byte(i) << 16) | (byte(i + 1) << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<std::string> Ultilities::Base64Decode(const std::string& base64Text) {
    // Empty text passes and decodes to an empty string, not to nullopt.
    if (base64Text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(base64Text.size() / 4 * 3);
    for (std::size_t i = 0; i < base64Text.size(); i += 4) {
        std::array<int, 4> v{};
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = base64Text[i + k];
            const bool last = i + 4 == base64Text.size();
            // Padding is accepted only in the last two places of the final group.
            if (c == '=' && last && k >= 2) {
                ++padding;
                v[k] = 0;
                continue;
            }
            if (padding > 0) return std::nullopt; // data after padding
            v[k] = DecodeChar(c);
            if (v[k] < 0) return std::nullopt;
        }
        const unsigned bits = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
        out += static_cast<char>((bits >> 16) & 0xFF);
        // Each '=' drops one output byte: "TQ==" yields just "M".
        if (padding < 2) out += static_cast<char>((bits >> 8) & 0xFF);
        if (padding < 1) out += static_cast<char>(bits & 0xFF);
    }
    return out;
}

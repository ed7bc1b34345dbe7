/*
 * Decides whether a song path is a plain file name and builds file paths from the ones that pass.
 * Problem holds all the rules; IsValid asks whether it found nothing, and Stem and FileIn go
 * through IsValid before using the path, so a new rule belongs in Problem alone.
 */
#include "core/SongPath.h"

namespace {

// Well-formed UTF-8 as RFC 3629 has it: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        int more = 0;
        // Bounds for the first byte after the lead. They narrow for four leads: 0xe0 and 0xf0
        // raise the low end to bar overlong forms, 0xed cuts the high end to bar surrogates, and
        // 0xf4 cuts it to stay within U+10FFFF.
        unsigned char low = 0x80, high = 0xbf;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xc2 && c <= 0xdf) {
            more = 1;
        } else if (c >= 0xe0 && c <= 0xef) {
            more = 2;
            if (c == 0xe0) low = 0xa0;
            if (c == 0xed) high = 0x9f;
        } else if (c >= 0xf0 && c <= 0xf4) {
            more = 3;
            if (c == 0xf0) low = 0x90;
            if (c == 0xf4) high = 0x8f;
        } else {
            return false;
        }
        // The remaining count includes the lead byte, so a three-byte character (more = 2) with
        // only 2 bytes left is refused before anything is read past the end.
        if (text.size() - i <= static_cast<std::size_t>(more)) return false;
        for (int k = 1; k <= more; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xbf)) return false;
        }
        i += static_cast<std::size_t>(more) + 1;
    }
    return true;
}

} // namespace

std::string SongPath::Problem(std::string_view path) {
    // The size test refuses a bare ".mp3", and the comparison is case-sensitive, so "a.MP3" fails
    // too.
    if (path.size() <= Extension.size() || !path.ends_with(Extension)) return "not a file name ending in .mp3";
    if (path.size() > MaxLength) return "longer than " + std::to_string(MaxLength) + " characters";
    if (path.find('/') != std::string_view::npos || path.find('\\') != std::string_view::npos) return "holds a folder";
    // Applies anywhere in the name, so even "a..mp3" is refused.
    if (path.find("..") != std::string_view::npos) return "holds \"..\"";
    if (!IsUtf8(path)) return "is not UTF-8 text";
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
    // Tested up front because Stem answers an invalid path with an empty text, which would
    // otherwise yield a name like "Songs/.bin".
    if (!IsValid(path)) return std::nullopt;
    std::string file(folder);
    // "data" and "data/" both lead to "data/Songs/", while an empty folder gives a relative path,
    // not one starting at the root.
    if (!file.empty() && !file.ends_with('/')) file += '/';
    file += SongsFolder;
    file += '/';
    file += Stem(path);
    file += extension;
    return file;
}

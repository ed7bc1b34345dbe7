#pragma once
#include <string>
#include <string_view>

// Judges a song file the downloader has fetched, before it is kept: the music must decode (its
// first frames, and its last ones when its tag gives its length), the chart must decipher and give
// its easy notes, as the song loader will ask of them. So a 200 page of HTML, random bytes or a
// body cut short count as a failed attempt and the next mirror is tried, instead of a
// "READ_ERROR" at the song's start. Any thread: it touches only the file and the bytes.
// Start-up hands it to the downloader.
class SongFileCheck {
public:
    // Why the file at `path` (with `bytes` its content) would not load; "" when it will.
    // `ext` is ".mp3" or ".bin"; any other is not judged.
    static std::string Problem(std::string_view ext, const std::string& path, std::string_view bytes);
};

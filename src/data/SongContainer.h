#pragma once
#include "core/Song.h"

#include <optional>
#include <string>
#include <vector>

// The JSON form of a song list: {"songs": [ {member per Song field}, ... ]}, PriceType as its
// number and TryPlay as true or false. The downloader reads the configuration text SongConfig
// through it when ActiveJsonSongConfig is on.
class SongContainer {
public:
    std::vector<Song> songs;

    static std::string JsonEncode(const std::vector<Song>& list);
    // The songs of the text; a member that is missing keeps the song's default. Nothing (and a log
    // line) when the text is no such object; a song the catalogue must not take is left out, logged.
    static std::optional<std::vector<Song>> JsonDecode(const std::string& text);
};

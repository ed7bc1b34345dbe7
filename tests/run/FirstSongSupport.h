#pragma once
#include <filesystem>
#include <string>

#include "core/GSetting.h"
#include "core/Song.h"

namespace runtest {

// The packaged first song, selected for a normal three-lane run, with its files in the data
// folder as the download leaves them.
inline void SelectFirstSong(const std::string& dataDir) {
    namespace fs = std::filesystem;
    Song song;
    song.Path = "jingle_bells.mp3";
    song.Name = "Jingle Bells";
    song.Volume = 80.0f;
    GSetting::ListSong = {song};
    GSetting::SelectedId = 0;
    GSetting::SelectedPath = song.Path;
    GSetting::IsFirstPlay = false;
    GSetting::GameMode = GameMode::NORMAL;
    GSetting::LineMode = LineMode::THREE;
    const fs::path songs = fs::path(dataDir) / "Songs";
    fs::create_directories(songs);
    for (const char* ext : {".mp3", ".bin"}) {
        fs::copy_file(fs::path(SONGROAD_SOURCE_DIR) / "assets" / "Songs" / (std::string("jingle_bells") + ext),
                      songs / (std::string("jingle_bells") + ext), fs::copy_options::overwrite_existing);
    }
}

} // namespace runtest

// libFuzzer target for the song-path gate: every path it lets through names a plain file right
// inside "Songs/" of the folder given, is UTF-8 text, and keeps its name when saved in a record.
// Built and run by tests/extra/fuzz.sh.
#include "FuzzSupport.h"
#include "core/SongPath.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path(reinterpret_cast<const char*>(data), size);
    const bool valid = SongPath::IsValid(path);
    Check(valid == SongPath::Problem(path).empty());
    const auto mp3 = SongPath::FileIn("/data", path, ".mp3");
    const auto bin = SongPath::FileIn("/data/", path, ".bin");
    Check(mp3.has_value() == valid && bin.has_value() == valid);
    if (!valid) {
        Check(SongPath::Stem(path).empty());
        return 0;
    }
    const std::string stem = SongPath::Stem(path);
    Check(!stem.empty() && stem + ".mp3" == path);
    for (const auto* file : {&*mp3, &*bin}) {
        const std::filesystem::path p(*file);
        Check(p.parent_path() == "/data/Songs");
        Check(p.lexically_normal() == p);
        Check(p.filename() != "." && p.filename() != "..");
        Check(file->size() == std::string_view("/data/Songs/").size() + stem.size() + 4);
    }
    // UTF-8 text, by another reader than the gate's own: a strict JSON dump throws on anything else.
    try {
        (void)nlohmann::json(path).dump();
    } catch (const nlohmann::json::exception&) {
        Check(false);
    }
    for (const char c : path) Check(c != ',' && c != '|' && static_cast<unsigned char>(c) >= 0x20 && c != 0x7f);
    return 0;
}

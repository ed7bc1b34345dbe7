/*
 * Tests a fetched song file by running the music check or the chart reader on it, and reduces the
 * outcome to one string in which empty means the file passes.
 */
#include "run/SongFileCheck.h"

#include <cstdint>
#include <exception>
#include <span>

#include "core/Difficulty.h"
#include "platform/audio/Mp3Clip.h"
#include "run/NoteGeneration.h"

std::string SongFileCheck::Problem(std::string_view ext, const std::string& path, std::string_view bytes) {
    if (ext == ".mp3") return Mp3Clip::Check(path);
    if (ext != ".bin") return {};
    // Assumed until a callback replaces it: a list with notes clears it, an empty list leaves it
    // standing, and a reported or thrown error overwrites it.
    std::string problem = "the chart gives no notes";
    try {
        const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        com::Norv::Data::NoteGeneration::LoadFileContent(
            data, Difficulty::Easy,
            [&](const std::vector<com::Norv::Data::NoteData>& notes) {
                if (!notes.empty()) problem.clear();
            },
            [&](const std::string& error) { problem = error; });
    } catch (const std::exception& e) {
        problem = e.what();
    }
    return problem.empty() ? problem : "unreadable chart: " + problem;
}

/*
 * Converts times to ticks and loads a beat map from JSON into a BeatMap on that grid. Load checks
 * the document's format, reads the fields, then checks the values that the planner divides by or
 * indexes. Tempo and division are read before the breaks, because those are given in seconds and
 * go through Tick. A failure that Load detects fills error and returns nothing.
 */
#include "BeatMap.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>

// Rounds to the nearest tick. At tempo 120 and division 480 a tick is 60 / 57600 s, so 0.5 s gives
// 480.
long BeatMap::Tick(double seconds) const {
    return std::lround(seconds / SecondsPerTick());
}

std::optional<BeatMap> BeatMap::Load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    // The false turns parse exceptions off; bad syntax comes back as a discarded value, tested
    // next.
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = path + " is not JSON";
        return std::nullopt;
    }
    if (json.value("format", std::string()) != "songroad-beats-1") {
        error = path + " is not a beat map (format \"songroad-beats-1\")";
        return std::nullopt;
    }
    BeatMap map;
    try {
        // The added ".mp3" is what the second stem() removes, so dots in the name survive:
        // "a.b.json" gives "a.b".
        const std::string file = json.value("file", std::filesystem::path(path).stem().string() + ".mp3");
        map.name = std::filesystem::path(file).stem().string();
        map.tempo = json.at("tempo").get<double>();
        map.beatsPerBar = json.value("beats_per_bar", 4);
        map.division = json.value("division", 480);
        map.length = json.at("length").get<double>();
        map.musicEnd = json.value("music_end", map.length);
        for (const auto& section : json.value("sections", nlohmann::json::array()))
            map.sections.push_back({std::lround(section.at("beat").get<double>() * map.division),
                                    section.value("intensity", 1)});
        for (const auto& note : json.at("melody")) {
            // An exact tick wins over a beat; beat 2.5 at division 480 becomes 1200.
            const long tick = note.contains("tick") ? note.at("tick").get<long>()
                                                    : std::lround(note.at("beat").get<double>() * map.division);
            map.melody.push_back({tick, note.at("pitch").get<int>()});
        }
        if (json.contains("breaks"))
            for (const auto& pause : json.at("breaks"))
                map.breaks.push_back(map.Tick(pause.at("time").get<double>()));
    } catch (const nlohmann::json::exception& e) {
        error = path + ": " + e.what();
        return std::nullopt;
    }
    if (map.tempo <= 0.0 || map.division <= 0 || map.beatsPerBar <= 0 || map.length <= 0.0 || map.melody.empty()) {
        error = path + " has no tempo, length or melody";
        return std::nullopt;
    }
    // Equal ticks pass; only a step backwards is refused, since the planner walks the onsets in
    // order.
    for (std::size_t i = 1; i < map.melody.size(); ++i)
        if (map.melody[i].tick < map.melody[i - 1].tick) {
            error = path + ": melody onsets are not in time order";
            return std::nullopt;
        }
    // From here on 0 < musicEnd <= length holds.
    if (map.musicEnd <= 0.0 || map.musicEnd > map.length) map.musicEnd = map.length;
    return map;
}

#pragma once
#include <optional>
#include <string>
#include <vector>

// One song's timing as the chart maker sees it: a single tempo, its sections and its melody onsets,
// all on a grid of ticks (division ticks per beat). Read from the beat map that the song tools write
// beside each MP3 ("songroad-beats-1"), or made in code for the built-in charts. Used by ChartPlanner.
class BeatMap {
public:
    struct Section {
        long tick = 0;
        int intensity = 1; // 1 light, 2 full, 3 biggest
    };
    struct Onset {
        long tick = 0;
        int pitch = 60;
    };

    std::string name;      // file name without ".mp3"
    double tempo = 120.0;  // beats per minute
    int beatsPerBar = 4;
    int division = 480;    // ticks per beat
    double length = 0.0;   // length of the music, s
    double musicEnd = 0.0; // end of the last sounding bar, s
    std::vector<Section> sections;
    std::vector<Onset> melody; // in time order, one at a time
    std::vector<long> breaks;  // where the arrangement rests for the road's jumps, when it says so

    double SecondsPerTick() const { return 60.0 / (tempo * division); }
    double Seconds(long tick) const { return static_cast<double>(tick) * SecondsPerTick(); }
    long Tick(double seconds) const;
    long BarTicks() const { return static_cast<long>(beatsPerBar) * division; }

    // A missing or malformed file gives nothing and a reason in error.
    static std::optional<BeatMap> Load(const std::string& path, std::string& error);
};

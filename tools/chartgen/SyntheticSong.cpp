#include "SyntheticSong.h"

#include <algorithm>
#include <cstdint>
#include <random>

BeatMap SyntheticSong::Make(int number) {
    // Draws from the engine's raw output only, so every standard library makes the same charts.
    std::mt19937 engine(0x50a9u + static_cast<std::uint32_t>(number) * 7919u);
    auto below = [&](int n) { return static_cast<int>(engine() % static_cast<std::uint32_t>(n)); };
    auto chance = [&](double p) { return static_cast<double>(engine()) / 4294967296.0 < p; };
    BeatMap map;
    map.name = "data_" + std::to_string(number);
    map.division = 480;
    map.tempo = 80 + (number * 37) % 91;                           // 80-170 bpm, spread over the set
    map.beatsPerBar = number % 5 == 0 ? 3 : (number % 7 == 0 ? 2 : 4);
    const double density = 0.1 + 0.2 * (number % 4);              // chance of an off-beat eighth
    const double targetLength = 95.0 + (number * 53) % 60;         // 95-154 s
    const double spb = 60.0 / map.tempo;
    const int bars = std::max(16, static_cast<int>(targetLength / (spb * map.beatsPerBar)) - 1);
    const long beat = map.division;
    const long bar = map.BarTicks();
    const int countIn = 2;
    const int playedBars = bars - countIn - 1; // the last bar holds the closing chord
    for (int b = 0; b < playedBars; b += 8) {
        const double part = static_cast<double>(b) / playedBars;
        map.sections.push_back({(countIn + b) * bar, part < 1.0 / 3 ? 1 : (part < 2.0 / 3 ? 2 : 3)});
    }
    int pitch = 67 + below(6);
    for (int b = 0; b < playedBars; ++b) {
        const long barStart = (countIn + b) * bar;
        const bool phraseEnd = b % 4 == 3;
        const int beats = phraseEnd ? 1 + below(2) : map.beatsPerBar; // a held note or rest closes a phrase
        for (int k = 0; k < beats; ++k) {
            for (int eighth = 0; eighth < 2; ++eighth) {
                const bool on = eighth == 0 ? chance(0.9) : chance(density);
                if (!on) continue;
                pitch = std::clamp(pitch + below(7) - 3, 60, 84);
                map.melody.push_back({barStart + k * beat + eighth * beat / 2, pitch});
            }
        }
    }
    map.musicEnd = map.Seconds(static_cast<long>(bars) * bar);
    map.length = map.musicEnd + 2.5;
    return map;
}
